// The page around the game: the click that starts it, one game per browser,
// the canvas, the keys, the beep, the start-up text and the text for screen
// readers. The game (brax.js) calls BraxPage; nothing here changes the game.
'use strict';

(() => {
  const body = document.body;
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const consoleText = $('console');
  const live = $('live');
  const params = new URLSearchParams(location.search);
  const kLockName = 'brax-blackjack';

  const keys = []; // packed keys the game has not taken yet
  let wake = null; // ends the game's current wait
  let audio = null;
  let sawKey = false;
  let letGo = () => {}; // gives up the tab's hold on the game

  const setState = (state) => { body.dataset.state = state; };
  const bump = (name) => { body.dataset[name] = String(Number(body.dataset[name] || 0) + 1); };

  // Sound may start only after a click or a key; the first one unlocks it.
  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!audio) audio = new Context();
    if (audio.state === 'suspended') audio.resume().catch(() => {});
  }

  function showPicture(on) {
    body.classList.toggle('picture', on);
    body.classList.toggle('console', !on);
  }

  // The live region keeps one line a row; only lines that change are
  // replaced, so a screen reader hears what is new.
  function say(text) {
    const lines = text.split('\n');
    if (lines.length && lines[lines.length - 1] === '') lines.pop();
    while (live.children.length > lines.length) live.lastChild.remove();
    lines.forEach((line, i) => {
      let row = live.children[i];
      if (!row) {
        row = document.createElement('div');
        live.appendChild(row);
      }
      if (row.textContent !== line) row.textContent = line;
    });
  }

  // "Whole pixels": every pixel of the mode the same block of device pixels,
  // as the window's whole scaling; otherwise the largest 4:3 box. The choice
  // is remembered by the browser.
  let whole = false;
  try { whole = localStorage.getItem('brax-scaling') === 'whole'; } catch (e) { /* no storage */ }
  function fitScreen() {
    $('whole').setAttribute('aria-pressed', String(whole));
    const fit = whole && window.BraxPage.wholeFit;
    const ratio = window.devicePixelRatio || 1;
    const size = fit && fit(canvas.width, canvas.height, Math.floor(innerWidth * ratio),
                            Math.floor(innerHeight * ratio));
    canvas.style.width = size ? size[0] / ratio + 'px' : '';
    canvas.style.height = size ? size[1] / ratio + 'px' : '';
  }
  window.addEventListener('resize', fitScreen);
  $('whole').addEventListener('click', (event) => {
    event.currentTarget.blur();
    whole = !whole;
    try { localStorage.setItem('brax-scaling', whole ? 'whole' : 'sharp'); } catch (e) { /* no storage */ }
    fitScreen();
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen().then(() => {
      // Esc is the game's key: where the browser can, a short press reaches
      // the game and only holding it leaves full screen.
      if (navigator.keyboard && navigator.keyboard.lock) {
        navigator.keyboard.lock(['Escape']).catch(() => {});
      }
    }).catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
  });
  $('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur(); // Space and Enter belong to the game afterwards
    toggleFullScreen();
  });

  document.addEventListener('keydown', (event) => {
    sawKey = true;
    $('needs-keyboard').hidden = true;
    if (body.dataset.state !== 'running' || event.isComposing) return;
    unlockAudio();
    const altGr = event.getModifierState && event.getModifierState('AltGraph');
    const held = (event.ctrlKey && !altGr ? 1 : 0) | (event.altKey && !altGr ? 2 : 0) |
                 (event.metaKey ? 4 : 0);
    const packed = window.BraxPage.keyFor ? window.BraxPage.keyFor(event.key, held) : -1;
    if (packed === -1) return;
    if (packed === -2) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (!(packed & 0x10000)) event.preventDefault();
    keys.push(packed & 0xffff);
    if (wake) wake();
  });
  document.addEventListener('pointerdown', unlockAudio);

  window.BraxPage = {
    present(pixels, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fitScreen();
      }
      const data = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4);
      context.putImageData(new ImageData(data, width, height), 0, 0);
      showPicture(true);
      bump('frames');
    },
    showConsole() { showPicture(false); },
    // The game writes a character at a time; runs of one colour share a span.
    consoleText(text, colour) {
      let run = consoleText.lastChild;
      if (!run || run.nodeName !== 'SPAN' || run.dataset.colour !== colour) {
        run = document.createElement('span');
        run.dataset.colour = colour;
        run.style.color = colour;
        consoleText.appendChild(run);
      }
      run.textContent += text;
      showPicture(false);
    },
    // The game itself ends a line at the 80th column, as the PC did.
    consoleLineEnd() { consoleText.appendChild(document.createTextNode('\n')); },
    takeKey() { return keys.length ? keys.shift() : -1; },
    setWait(kind) { body.dataset.wait = ['', 'key', 'time'][kind] || ''; },
    // Until a key comes, or `ms` passes (never when negative).
    wait(ms) {
      return new Promise((resolve) => {
        if (keys.length) {
          resolve();
          return;
        }
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          resolve();
        };
        if (ms >= 0) timer = setTimeout(done, ms);
        wake = done;
      });
    },
    // Lets the page run (paint, take keys) between two stretches of the game.
    yieldToPage() {
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    },
    say,
    beep(hertz, seconds, loudness, fade) {
      if (!audio || audio.state !== 'running') return;
      const t = audio.currentTime;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = hertz;
      // Short ramps at both ends, so the tone starts and stops without a click.
      gain.gain.setValueAtTime(0, t);
      gain.gain.linearRampToValueAtTime(loudness, t + fade);
      gain.gain.setValueAtTime(loudness, t + seconds - fade);
      gain.gain.linearRampToValueAtTime(0, t + seconds);
      tone.connect(gain).connect(audio.destination);
      tone.start(t);
      tone.stop(t + seconds);
    },
    saveWritten(ok) {
      if (ok) bump('saves');
      else $('storage-trouble').hidden = false;
    },
    storageTrouble() { $('storage-trouble').hidden = false; },
    withheld() { return params.get('withhold') || ''; },
    dataMade(ms) { window.braxDataMilliseconds = ms; },
    started(icon, size) {
      const drawn = document.createElement('canvas');
      drawn.width = drawn.height = size;
      drawn.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(icon), size, size), 0, 0);
      document.querySelector('link[rel="icon"]').href = drawn.toDataURL('image/png');
      fitScreen();
      setState('running');
    },
    ended(reason, detail) {
      body.dataset.ended = reason;
      body.dataset.wait = '';
      $('ended-text').textContent = reason === 'error' && detail ?
          'The game stopped: ' + detail : 'The game has ended.';
      setState('ended');
      $('again').focus();
      letGo(); // the saves are written: another tab may play now
    },
  };

  function load() {
    setState('loading');
    window.Module = {
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => window.BraxPage.ended('error', String(what)),
    };
    const script = document.createElement('script');
    script.src = 'brax.js';
    document.body.appendChild(script);
  }

  // Another tab holds the game: wait for it to let go, then offer to play here.
  function playElsewhere() {
    setState('elsewhere');
    const takeOver = $('take-over');
    takeOver.disabled = true;
    navigator.locks.request(kLockName, () => {
      $('elsewhere-hint').textContent = 'The other tab has let go of the game.';
      takeOver.disabled = false;
      takeOver.focus();
      return new Promise((resolve) => { letGo = resolve; }); // held until the game ends
    });
    takeOver.addEventListener('click', () => {
      unlockAudio();
      load();
    }, {once: true});
  }

  // One game per browser: two tabs writing one accounts file would lose saves.
  function start() {
    unlockAudio();
    $('gate').blur();
    if (!navigator.locks) {
      load();
      return;
    }
    setState('loading');
    navigator.locks.request(kLockName, {ifAvailable: true}, (lock) => {
      if (!lock) {
        playElsewhere();
        return undefined;
      }
      load();
      return new Promise((resolve) => { letGo = resolve; }); // held until the game ends
    });
  }

  fitScreen();
  $('gate').addEventListener('click', start, {once: true});
  $('again').addEventListener('click', () => location.reload());
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches && !sawKey) {
    $('needs-keyboard').hidden = false;
  }
})();
