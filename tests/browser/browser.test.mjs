// The page in headless Chromium: a whole visit from the gate to the end, the
// saves across a reload, a closed tab and a second tab, the screens that do not
// depend on the shuffle against brax-script's pictures of them, the live
// region, and a missing data file.
//
//   BRAX_PAGE_DIR=<the folder scripts/play-web --build-only printed last> \
//   BRAX_BUILD=<the native build folder, with brax-script and brax-mkdata> \
//     node --test tests/browser/browser.test.mjs
// (scripts/test runs it so, after npm ci here.)
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
  announcedCount, announcedSince, atKeyWait, compareCanvas, launchBrowser, press, runBraxScript,
  screenAtShot, startServer, startToLogin, status, waitUntil,
} from './harness.mjs';

const pageDir = process.env.BRAX_PAGE_DIR;
const build = process.env.BRAX_BUILD;
if (!pageDir || !build) {
  throw new Error('set BRAX_PAGE_DIR (the page folder) and BRAX_BUILD (the native build folder)');
}

// The same player in the page and in brax-script, new in both, so that the
// screens with a name and money on them match.
const kName = 'dex';
const kPassword = 'ace';

// brax-script's pictures. Each `wait` before a shot is longer than the game
// needs to reach its screen, so the shot is taken at that screen's key wait.
const kScript = `
wait 1.1
shot warning-dark
wait 0.2
shot warning-lit
key Enter
wait 2
key Enter
wait 1
key Space
wait 8
shot login
line ${kName}
wait 5
type ${kName}q
key Backspace
line
line ${kPassword}
wait 5
shot account-confirm
type y
wait 10
shot instructions-1
key Enter
wait 5
shot instructions-2
key Enter
wait 5
shot betting-table
`;

// What each picture's screen says, so that a script that drifts fails here.
const kShotText = {
  login: 'Brax would like to know who you are.',
  'account-confirm': 'Is this correct(Y/N)?',
  'instructions-1': 'Press any key to continue...',
  'instructions-2': 'Press any key to begin...',
  'betting-table': 'How much do you want to bet?',
};

const kBetPrompt = 'How much do you want to bet?';
const kHitOrStay = 'Hit or Stay(H/S)?';
const kContinue = 'Would you like to continue playing(Y/N)?';

// Steps of one story run in order; once one fails, those after it are skipped.
function story() {
  let failed = null;
  return (name, fn) => it(name, async (t) => {
    if (failed) {
      t.skip(`"${failed}" failed`);
      return;
    }
    try {
      await fn();
    } catch (error) {
      failed = name;
      throw error;
    }
  });
}

// The canvas equals one of the named pictures; it is read until it does, for
// a little while, since the picture of a key wait may still be on its way.
async function expectPicture(page, pictures, names, timeout = 3000) {
  const end = Date.now() + timeout;
  for (;;) {
    const results = await compareCanvas(page, names.map((n) => pictures[n]));
    const match = results.findIndex((r) => r.differing === 0);
    if (match >= 0) return names[match];
    if (Date.now() > end) {
      assert.fail(`the canvas is none of ${names.join(', ')}: ` +
        results.map((r, i) => `${names[i]} ${r.png} canvas ${r.canvas} differing ${r.differing} ` +
          `first ${r.first ?? '-'}`).join('; '));
    }
    await page.waitForTimeout(50);
  }
}

// Every row and title that brax-script had on screen at picture NAME is in the
// live region's text, but a typed password, which is only told by its length.
function expectLive(live, trace, name, { password } = {}) {
  const screen = screenAtShot(trace, name);
  const flat = live.replace(/\s+/g, ' ');
  for (const shown of [...screen.titles, ...screen.lines]) {
    const line = shown === password ? `${password.length} characters` : shown;
    assert.ok(flat.includes(line.replace(/\s+/g, ' ')),
      `the live region at ${name} lacks "${line}"; it holds "${flat}"`);
  }
  if (password) assert.ok(!flat.includes(password), `the live region tells the password: "${flat}"`);
}

function dollars(live, label) {
  const found = live.match(new RegExp(`${label}\\s*\\$\\s*([\\d,]+)`));
  assert.ok(found, `no "${label} $..." in "${live}"`);
  return Number(found[1].replace(/,/g, ''));
}

const saves = (s) => Number(s.saves || 0);

// A returning player from the login to the betting table.
async function logIn(page) {
  await page.keyboard.type(kName);
  await press(page, 'Enter');
  await atKeyWait(page, 'What\'s the password?');
  const mark = await announcedCount(page);
  await page.keyboard.type(kPassword);
  await press(page, 'Enter');
  // The password is told by its length alone, however briefly it stands.
  await waitUntil(page, 'the password taken', (s) => !s.live.includes('What\'s the password?'));
  const told = (await announcedSince(page, mark)).filter((t) => t.includes('What\'s the password?'));
  assert.ok(told.some((t) => t.includes(`${kPassword.length} characters`)),
    `the password's length was not told: ${told}`);
  assert.ok(!told.some((t) => t.includes(kPassword)), `the password was told: ${told}`);
  // Saved today: nothing between the password and the table. After midnight
  // the welcome back screen comes first.
  const next = await waitUntil(page, 'the betting table or the welcome back',
    (s) => s.wait === 'key' && (s.live.includes(kBetPrompt) || s.live.includes('Press Any Key To Play...')));
  if (!next.live.includes(kBetPrompt)) await press(page, 'Enter');
  return atKeyWait(page, kBetPrompt);
}

// The taunt: a screen of text in mode 12 that is neither the table nor the
// betting table. It stays for seconds; a table on its way in can look like it
// for a moment, so it is awaited steady.
const isTaunt = (x) => x.state === 'running' && x.height === 480 && x.live.trim() !== '' &&
  !x.live.includes(kBetPrompt) && !x.live.includes('Press Esc to save.');

// The minimum bet at the betting table; then the hand: with `save` Esc at the
// first hit-or-stay question (a dealt 21 asks none, and the next hand is
// tried), else H, then S if asked again, to the taunt, and a key past it.
// Answers the money the betting table showed and the taunt's text.
async function playHand(page, { save = false } = {}) {
  for (let hand = 0; hand < 6; hand++) {
    const table = await atKeyWait(page, kBetPrompt);
    const money = dollars(table.live, 'You have');
    const bet = Math.max(dollars(table.live, 'The minimum bet is'), 1);
    await page.keyboard.type(String(bet));
    await press(page, 'Enter');
    let hits = 0;
    let s;
    for (;;) {
      s = await waitUntil(page, 'the hit-or-stay question or a taunt',
        (x) => isTaunt(x) || x.wait === 'key' && x.live.includes(kHitOrStay), 30000, { steady: 300 });
      if (isTaunt(s)) break;
      if (save) {
        await press(page, 'Escape');
        return { money };
      }
      const framesBefore = Number(s.frames);
      await press(page, hits === 0 ? 'h' : 's');
      if (hits++ > 0) {
        s = await waitUntil(page, 'the taunt', isTaunt, 30000, { steady: 300 });
        break;
      }
      // The table stands still while it waits, so a new picture means the
      // key was taken (the score alone may not move: a soft 15 and a ten make
      // a hard 15); then comes the question again, or the taunt.
      await waitUntil(page, 'the card taken', (x) => isTaunt(x) || Number(x.frames) > framesBefore);
    }
    const taunt = s.live.trim();
    await press(page, 'Enter');
    if (!save) {
      await atKeyWait(page, kBetPrompt);
      return { money, taunt };
    }
  }
  assert.fail('six hands in a row were dealt a 21');
}

// After Esc: the save written through, the high scores if they show, and the
// question whether to go on.
async function afterSave(page, savesBefore) {
  await waitUntil(page, 'the save written through', (s) => saves(s) > savesBefore);
  const next = await waitUntil(page, 'the high scores or the question',
    (s) => s.wait === 'key' && (s.live.includes(kContinue) || s.live.includes('Press any key to continue...')));
  if (!next.live.includes(kContinue)) await press(page, 'Enter');
  return atKeyWait(page, kContinue);
}

describe('the page plays a visit and keeps its saves', () => {
  const step = story();
  let server, browser, reference, page;

  before(async () => {
    reference = runBraxScript(build, kScript);
    for (const [name, text] of Object.entries(kShotText)) {
      const screen = screenAtShot(reference.trace, name);
      assert.ok(screen.lines.some((l) => l.includes(text)), `brax-script's ${name} is not at "${text}"`);
    }
    server = await startServer(pageDir);
    browser = await launchBrowser();
    page = browser.context.pages()[0] ?? await browser.context.newPage();
    await page.goto(server.url);
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  step('the gate explains itself and a click starts the game', async () => {
    const s = await waitUntil(page, 'the gate', (x) => x.state === 'gate');
    assert.equal(s.state, 'gate');
    const words = await page.locator('#gate').evaluate((gate) => gate.parentElement.textContent);
    assert.match(words, /keyboard/i, 'the gate does not say why a click is needed for the keyboard');
    assert.match(words, /sound|beep|audio/i, 'the gate does not say why a click is needed for sound');
    assert.equal(await page.getAttribute('#live', 'aria-live'), 'polite');
    await page.click('#gate');
    await waitUntil(page, 'the game running', (x) => x.state === 'running');
  });

  step('the warning blinks brax-script\'s two pictures; a key shows the text, another ends it', async () => {
    await waitUntil(page, 'the warning picture', (x) => x.height === 200 && Number(x.frames) > 0);
    const seen = new Set();
    const end = Date.now() + 4000;
    while (seen.size < 2 && Date.now() < end) {
      seen.add(await expectPicture(page, reference.pictures, ['warning-lit', 'warning-dark'], 500));
      await page.waitForTimeout(60);
    }
    assert.equal(seen.size, 2, `the warning showed only ${[...seen]}`);
    await press(page, 'Enter');
    const text = await atKeyWait(page, 'Brax & Dex');
    assert.ok(text.live.includes('This program contains material which may be offensive to some users.'));
    await press(page, 'Enter');
    await waitUntil(page, 'the intro', (x) => !x.live.includes('Brax & Dex'));
  });

  step('a key ends the intro; the login is brax-script\'s picture and its text is live', async () => {
    const intro = await status(page);
    await waitUntil(page, 'the intro\'s frames', (x) => Number(x.frames) > Number(intro.frames) + 3);
    await press(page, 'Space');
    const login = await atKeyWait(page, 'Brax would like to know who you are.', 20000);
    expectLive(login.live, reference.trace, 'login');
    await expectPicture(page, reference.pictures, ['login']);
  });

  step('F11 and the full-screen button toggle full screen over the same picture', async () => {
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    const toggled = async (want, how) => {
      await how();
      await page.waitForFunction((w) => (document.fullscreenElement !== null) === w, want, { timeout: 3000 });
    };
    assert.equal(await full(), false);
    await toggled(true, () => press(page, 'F11'));
    await expectPicture(page, reference.pictures, ['login']);
    await toggled(false, () => press(page, 'F11'));
    // The button stays out of sight over the game until the pointer comes near.
    await toggled(true, () => page.click('#fullscreen', { force: true }));
    await toggled(false, () => page.click('#fullscreen', { force: true }));
    await atKeyWait(page, 'Brax would like to know who you are.');
  });

  step('a new account is made on brax-script\'s pictures, with the instructions', async () => {
    await page.keyboard.type(kName);
    await press(page, 'Enter');
    await atKeyWait(page, 'What\'s your name(14 characters or less)?');
    // A slip mended with Backspace, as brax-script's script has it.
    await page.keyboard.type(`${kName}q`);
    await press(page, 'Backspace');
    await press(page, 'Enter');
    await atKeyWait(page, 'What\'s your password(7 characters or less)?');
    await page.keyboard.type(kPassword);
    await press(page, 'Enter');
    const confirm = await atKeyWait(page, 'Is this correct(Y/N)?');
    expectLive(confirm.live, reference.trace, 'account-confirm', { password: kPassword });
    await expectPicture(page, reference.pictures, ['account-confirm']);
    await page.keyboard.type('y');
    for (const [name, prompt] of [['instructions-1', 'Press any key to continue...'],
      ['instructions-2', 'Press any key to begin...']]) {
      const screen = await atKeyWait(page, prompt, 10000);
      expectLive(screen.live, reference.trace, name);
      await expectPicture(page, reference.pictures, [name]);
      await press(page, 'Enter');
    }
  });

  step('the betting table is brax-script\'s picture, with 500 dollars in the live region', async () => {
    const table = await atKeyWait(page, kBetPrompt);
    expectLive(table.live, reference.trace, 'betting-table');
    assert.equal(dollars(table.live, 'You have'), 500);
    await expectPicture(page, reference.pictures, ['betting-table']);
  });

  let saved;
  step('a hand is played with H and S to its taunt', async () => {
    const hand = await playHand(page);
    const table = await atKeyWait(page, kBetPrompt);
    saved = dollars(table.live, 'You have');
    assert.notEqual(saved, hand.money, `the hand left the money at ${saved}: a hand is won or lost`);
  });

  step('Esc saves through to storage, and N ends the program', async () => {
    const before = saves(await status(page));
    const hand = await playHand(page, { save: true });
    saved = hand.money;
    await afterSave(page, before);
    await page.keyboard.type('n');
    const end = await waitUntil(page, 'the end', (x) => x.state === 'ended');
    assert.ok(end.ended, 'the ended page gives no reason');
  });

  step('after a reload the player logs in again to the saved money', async () => {
    await page.reload();
    await startToLogin(page);
    const table = await logIn(page);
    assert.equal(dollars(table.live, 'You have'), saved);
  });

  step('a tab closed right after an Esc save opens again with it', async () => {
    await playHand(page);
    const table = await atKeyWait(page, kBetPrompt);
    const before = saves(table);
    const hand = await playHand(page, { save: true });
    saved = hand.money;
    await waitUntil(page, 'the save written through', (x) => saves(x) > before);
    await page.close();
    page = await browser.context.newPage();
    await page.goto(server.url);
    await startToLogin(page);
    const again = await logIn(page);
    assert.equal(dollars(again.live, 'You have'), saved);
  });

  step('a second tab waits while the first plays and saves, then takes over with the save', async () => {
    const second = await browser.context.newPage();
    await second.goto(server.url);
    let s = await waitUntil(second, 'the second tab', (x) => x.state === 'gate' || x.state === 'elsewhere');
    if (s.state === 'gate') await second.click('#gate');
    await waitUntil(second, 'the notice of the other tab', (x) => x.state === 'elsewhere');
    assert.ok(await second.isVisible('#elsewhere'), '#elsewhere is not shown');
    assert.ok(await second.isDisabled('#take-over'), '#take-over is offered while the first tab plays');

    // The first tab plays on and saves while the second waits.
    await playHand(page);
    const table = await atKeyWait(page, kBetPrompt);
    const before = saves(table);
    const hand = await playHand(page, { save: true });
    await afterSave(page, before);
    await page.close();

    await second.waitForSelector('#take-over:enabled', { timeout: 10000 });
    await second.click('#take-over');
    page = second;
    await startToLogin(page);
    const again = await logIn(page);
    assert.equal(dollars(again.live, 'You have'), hand.money);
  });

  step('no page logged an error', async () => {
    assert.deepEqual(browser.errors, []);
  });
});

describe('a data file withheld', () => {
  const step = story();
  let server, browser, reference;
  const kWithheld = 'PYE.BAS';

  before(async () => {
    reference = runBraxScript(build, 'wait 1\n', { withhold: [kWithheld] });
    server = await startServer(pageDir);
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  step(`?withhold=${kWithheld} shows brax-script's message in #console, in its colours, and ends`, async () => {
    const end = reference.trace.find((e) => e.ev === 'end');
    assert.equal(end?.reason, 'missing-file');
    const page = browser.context.pages()[0] ?? await browser.context.newPage();
    await page.goto(`${server.url}?withhold=${kWithheld}`);
    const s = await waitUntil(page, 'the start', (x) => x.state === 'gate' || x.state === 'ended');
    if (s.state === 'gate') await page.click('#gate');
    const ended = await waitUntil(page, 'the end', (x) => x.state === 'ended');
    assert.equal(ended.ended, end.reason);
    const runs = reference.trace.filter((e) => e.ev === 'text');
    // Each run of the trace in one colour, the file's name in another than the
    // words around it, as the trace's colours have it.
    const shownColours = await page.evaluate(() => {
      let text = '';
      const colours = [];
      const walker = document.createTreeWalker(document.getElementById('console'), NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const colour = getComputedStyle(node.parentElement).color;
        text += node.textContent;
        for (let i = 0; i < node.textContent.length; i++) colours.push(colour);
      }
      return { text, colours };
    });
    const cssOf = new Map();
    for (const run of runs) {
      const at = shownColours.text.indexOf(run.text);
      assert.ok(at >= 0, `#console lacks "${run.text}": "${shownColours.text}"`);
      const used = new Set(shownColours.colours.slice(at, at + run.text.length));
      assert.equal(used.size, 1, `"${run.text}" is shown in ${[...used].join(', ')}`);
      const css = [...used][0];
      for (const [colour, other] of cssOf) {
        assert.equal(css === other, colour === run.colour,
          `colour ${run.colour} is shown as ${css}, colour ${colour} as ${other}`);
      }
      cssOf.set(run.colour, css);
    }
    assert.equal(cssOf.size, 2, 'the message has two colours');
  });

  step('no page logged an error', async () => {
    assert.deepEqual(browser.errors, []);
  });
});
