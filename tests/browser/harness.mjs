// What the browser test and the browser figures share: a static server over
// the page folder, Debian's Chromium through playwright-core, the page's
// status, and pictures read as RGBA inside the page.
import { spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves ROOT on 127.0.0.1 at a free port; `extra` maps a path to a body of
// the harness's own (the figures' empty page). Every file served is noted in
// `served` (path -> bytes), so the figures can say what a page loaded.
export async function startServer(root, extra = {}) {
  const base = fs.realpathSync(root);
  const served = new Map();
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name in extra) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(extra[name]);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    // Only files inside the page folder, never a way out of it.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      served.set(name, body.length);
      const type = kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    served,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// Debian's chromium: BRAX_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.BRAX_CHROMIUM) return process.env.BRAX_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set BRAX_CHROMIUM)');
}

export const kChromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A persistent context in a fresh profile folder, so that a reload, or a page
// closed and opened again, keeps the page's IndexedDB. `errors` collects every
// console error and uncaught exception of every page of the context.
export async function launchBrowser(
  { headless = true, viewport = { width: 1024, height: 768 }, extraArgs = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brax-chromium-'));
  const args = [...(headless ? ['--headless'] : []), ...kChromiumFlags, ...extraArgs];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless,
    args,
    viewport,
  });
  const errors = [];
  const watch = (page) => {
    page.on('console', (message) => {
      if (message.type() !== 'error') return;
      const where = message.location()?.url;
      errors.push(`${page.url()}: console: ${message.text()}${where ? ` (${where})` : ''}`);
    });
    page.on('pageerror', (error) => errors.push(`${page.url()}: page error: ${error.message}`));
  };
  context.pages().forEach(watch);
  context.on('page', watch);
  await context.addInitScript(logAnnouncements);
  return {
    context,
    errors,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs in every page before its own scripts: notes each text that the live
// region holds, since one replaced quickly is missed by polling.
function logAnnouncements() {
  window.__announced = [];
  const start = () => {
    const live = document.getElementById('live');
    if (!live) return;
    new MutationObserver(() => {
      const text = live.textContent;
      if (text) window.__announced.push(text);
    }).observe(live, { childList: true, characterData: true, subtree: true });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
}

// How many texts the live region has held so far, and those held since MARK.
export const announcedCount = (page) => page.evaluate(() => window.__announced.length);
export const announcedSince = (page, mark) => page.evaluate((from) => window.__announced.slice(from), mark);

// The page's status and screen, in one look.
export async function status(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return {
      ...document.body.dataset,
      live: document.getElementById('live')?.textContent ?? '',
      width: canvas?.width,
      height: canvas?.height,
    };
  });
}

function describe(s) {
  const live = s.live.replace(/\s+/g, ' ').trim();
  return `state=${s.state} wait=${s.wait} frames=${s.frames} saves=${s.saves} ` +
    `canvas=${s.width}x${s.height} live="${live.slice(0, 160)}"`;
}

// Waits until `test(status)` holds, and has held for `steady` ms when given
// (a screen on its way in can look like another for a moment); a failure says
// what was awaited and where the page was instead.
export async function waitUntil(page, what, test, timeout = 20000, { steady = 0 } = {}) {
  const end = Date.now() + timeout;
  let last, since = null;
  for (;;) {
    last = await status(page);
    if (!test(last)) since = null;
    else if (since === null) since = Date.now();
    if (since !== null && Date.now() - since >= steady) return last;
    if (Date.now() > end) throw new Error(`${what}: not reached in ${timeout} ms (${describe(last)})`);
    await page.waitForTimeout(25);
  }
}

// The game waits for a key alone, with TEXT on its screen.
export function atKeyWait(page, text, timeout) {
  return waitUntil(page, `a key wait with "${text}"`,
    (s) => s.state === 'running' && s.wait === 'key' && s.live.includes(text), timeout);
}

export const press = (page, key) => page.keyboard.press(key);

// From the gate (when the page shows it) to the login: the click, both keys
// of the warning, a key in the intro.
export async function startToLogin(page) {
  const s = await waitUntil(page, 'the gate or the game', (x) => x.state === 'gate' || x.state === 'running');
  if (s.state === 'gate') await page.click('#gate');
  await waitUntil(page, 'the warning picture', (x) => x.state === 'running' && x.height === 200);
  await press(page, 'Enter');
  await atKeyWait(page, 'Brax & Dex');
  await press(page, 'Enter');
  const intro = await waitUntil(page, 'the intro', (x) => x.state === 'running' && !x.live.includes('Brax & Dex'));
  await waitUntil(page, 'the intro\'s frames', (x) => Number(x.frames) > Number(intro.frames) + 3);
  await press(page, 'Space');
  return atKeyWait(page, 'Brax would like to know who you are.', 20000);
}

// The canvas as shown, compared in the page with each of PNGS (decoded by
// the browser itself, without colour management): for each, the sizes and
// the number of differing pixels, with the first one.
export async function compareCanvas(page, pngs) {
  return page.evaluate(async (pictures) => {
    const canvas = document.getElementById('screen');
    const w = canvas.width, h = canvas.height;
    const got = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    const results = [];
    for (const base64 of pictures) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const result = { canvas: `${w}x${h}`, png: `${bitmap.width}x${bitmap.height}`, differing: -1 };
      results.push(result);
      if (w !== bitmap.width || h !== bitmap.height) continue;
      const scratch = new OffscreenCanvas(w, h);
      const ctx = scratch.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      const want = ctx.getImageData(0, 0, w, h).data;
      let differing = 0;
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
            got[i + 3] !== want[i + 3]) {
          if (differing === 0) {
            const p = i / 4;
            result.first = `(${p % w},${Math.floor(p / w)}) canvas ${got.slice(i, i + 4).join(',')} ` +
              `png ${want.slice(i, i + 4).join(',')}`;
          }
          differing++;
        }
      }
      result.differing = differing;
    }
    return results;
  }, pngs.map((png) => png.toString('base64')));
}

// Runs brax-script from BUILD on SCRIPT in a fresh folder of freshly made
// data (less the files in `withhold`); answers the trace's events and the
// pictures (name -> PNG bytes).
export function runBraxScript(build, script, { withhold = [], start } = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brax-script-'));
  try {
    const game = path.join(work, 'game');
    const shots = path.join(work, 'shots');
    fs.mkdirSync(shots);
    const made = spawnSync(path.join(build, 'brax-mkdata'), [game], { encoding: 'utf8' });
    if (made.status !== 0) throw new Error(`brax-mkdata failed: ${made.stderr}`);
    for (const name of withhold) fs.rmSync(path.join(game, name));
    fs.writeFileSync(path.join(work, 'script.txt'), script);
    const args = ['--dir', game, '--trace', path.join(work, 'trace.jsonl'), '--shots', shots];
    if (start) args.push('--start', start);
    const run = spawnSync(path.join(build, 'brax-script'), [...args, path.join(work, 'script.txt')],
      { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`brax-script exited with ${run.status}: ${run.stderr}`);
    const trace = fs.readFileSync(path.join(work, 'trace.jsonl'), 'latin1')
      .split('\n').filter(Boolean).map((line) => JSON.parse(line));
    const pictures = {};
    for (const file of fs.readdirSync(shots)) {
      pictures[path.basename(file, '.png')] = fs.readFileSync(path.join(shots, file));
    }
    return { trace, pictures };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// The rows of text on screen when picture NAME was taken, as the trace wrote
// them (each row with its blanks cut at both ends, blank rows left out), and
// the vector-font titles drawn since the screen was cleared.
export function screenAtShot(trace, name) {
  let rows = new Map();
  let titles = [];
  let mode = null;
  for (const event of trace) {
    if ((event.ev === 'mode' && event.mode !== mode) || event.ev === 'cls') {
      rows = new Map();
      titles = [];
    }
    if (event.ev === 'mode') mode = event.mode;
    if (event.ev === 'title') titles.push(event.text);
    if (event.ev === 'text') {
      const row = rows.get(event.row) ?? '';
      const start = event.col - 1;
      const padded = row.padEnd(start + event.text.length, ' ');
      rows.set(event.row, padded.slice(0, start) + event.text + padded.slice(start + event.text.length));
    }
    if (event.ev === 'shot' && event.name === name) {
      const lines = [...rows.keys()].sort((a, b) => a - b).map((r) => rows.get(r).trim()).filter(Boolean);
      return { titles, lines };
    }
  }
  throw new Error(`the trace has no picture ${name}`);
}
