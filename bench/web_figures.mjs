// The page's figures in headless Chromium, for docs/performance.md:
//   node bench/web_figures.mjs "$(scripts/play-web --build-only | tail -n 1)"
// (after `npm ci` in tests/browser, whose harness and playwright-core it uses).
//
// - the start: navigation start to the load event and to the gate; the gate's
//   click to the first picture (the first `frames` increment), over 5 loads;
// - the download: every file the page loaded from its server, after gzip -9;
// - idle CPU: the DevTools Performance.getMetrics TaskDuration over 10 s,
//   five times, at two key waits, against an empty page from the same server;
// - one intro frame: TaskDuration over 5 s of the intro divided by the
//   frames shown in them.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import {
  atKeyWait, launchBrowser, press, startServer, status, waitUntil,
} from '../tests/browser/harness.mjs';

const pageDir = process.argv[2] ?? process.env.BRAX_PAGE_DIR;
if (!pageDir) {
  console.error('usage: node bench/web_figures.mjs PAGE_DIR');
  process.exit(2);
}
const kLoads = 5;
const kIdleSeconds = 10;
const kIntroSeconds = 5;

const server = await startServer(pageDir, { '/empty.html': '<!doctype html><title>empty</title>' });
const browser = await launchBrowser();
const page = browser.context.pages()[0] ?? await browser.context.newPage();
const cdp = await browser.context.newCDPSession(page);
await cdp.send('Performance.enable');

const taskSeconds = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
};

// When the gate was clicked and when the first picture came, on the page's
// own clock (milliseconds since navigation start).
await browser.context.addInitScript(() => {
  window.__marks = {};
  document.addEventListener('click', (event) => {
    if (event.target.closest?.('#gate') && window.__marks.click === undefined) {
      window.__marks.click = performance.now();
    }
  }, true);
  new MutationObserver(() => {
    const data = document.body?.dataset ?? {};
    if (data.state === 'gate' && window.__marks.gate === undefined) window.__marks.gate = performance.now();
    if (Number(data.frames) > 0 && window.__marks.frame === undefined) window.__marks.frame = performance.now();
  }).observe(document, { attributes: true, subtree: true, childList: true });
});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (v) => `${v.toFixed(0)} ms`;

// The start, over a few loads.
const starts = [];
for (let i = 0; i < kLoads; i++) {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitUntil(page, 'the gate', (s) => s.state === 'gate');
  await page.click('#gate');
  await waitUntil(page, 'the first picture', (s) => Number(s.frames) > 0);
  starts.push(await page.evaluate(() => ({
    load: performance.getEntriesByType('navigation')[0].loadEventEnd,
    ...window.__marks,
  })));
}

// What the page loaded, each file after gzip -9.
const files = [...server.served.keys()].sort().map((name) => {
  const file = path.join(pageDir, name);
  const gz = spawnSync('gzip', ['-9', '-c', file], { maxBuffer: 64 << 20 });
  if (gz.status !== 0) throw new Error(`gzip ${file} failed`);
  return { name, bytes: server.served.get(name), gzip: gz.stdout.length };
});
const total = files.reduce((sum, f) => sum + f.gzip, 0);

// Idle CPU: the empty page, then the game at two key waits.
const kIdleRounds = 5;
const idle = async () => {
  // Start-up's own work (compiling, collecting) dies down first.
  await page.waitForTimeout(3000);
  const rounds = [];
  for (let i = 0; i < kIdleRounds; i++) {
    const before = await taskSeconds();
    await page.waitForTimeout(kIdleSeconds * 1000);
    rounds.push((await taskSeconds()) - before);
  }
  return rounds;
};
await page.goto(`${server.url}empty.html`, { waitUntil: 'load' });
const idleEmpty = await idle();

await page.goto(server.url, { waitUntil: 'load' });
await waitUntil(page, 'the gate', (s) => s.state === 'gate');
await page.click('#gate');
await waitUntil(page, 'the warning picture', (s) => s.state === 'running' && s.height === 200);
await press(page, 'Enter');
await atKeyWait(page, 'Brax & Dex');
const idleWarning = await idle();

// The intro: frames and task time over a few seconds of it.
await press(page, 'Enter');
await waitUntil(page, 'the intro', (s) => !s.live.includes('Brax & Dex') && s.wait !== 'key');
await page.waitForTimeout(500);
const frames0 = Number((await status(page)).frames);
const task0 = await taskSeconds();
await page.waitForTimeout(kIntroSeconds * 1000);
const task1 = await taskSeconds();
const frames1 = Number((await status(page)).frames);
await press(page, 'Space');
await atKeyWait(page, 'Brax would like to know who you are.', 20000);
const idleLogin = await idle();

const introFrames = frames1 - frames0;
const introTask = task1 - task0;

await browser.close();
await server.close();

const percent = (seconds) => `${(seconds / kIdleSeconds * 100).toFixed(2)} %`;
console.log(`Chromium ${spawnSync('chromium', ['--version'], { encoding: 'utf8' }).stdout.trim()}`);
console.log('\n| start (median of %d loads; each: min..max) | time |\n| --- | --- |', kLoads);
for (const [what, pick] of [
  ['navigation start to the load event', (s) => s.load],
  ['navigation start to the gate shown', (s) => s.gate],
  ['gate click to the first picture', (s) => s.frame - s.click],
  ['navigation start to the first picture (the gate clicked at once)', (s) => s.frame]]) {
  const values = starts.map(pick);
  console.log(`| ${what} | ${ms(median(values))} (${ms(Math.min(...values))}..${ms(Math.max(...values))}) |`);
}
console.log('\n| file | bytes | gzip -9 |\n| --- | --- | --- |');
for (const f of files) console.log(`| ${f.name} | ${f.bytes} | ${f.gzip} |`);
console.log(`| everything | ${files.reduce((s, f) => s + f.bytes, 0)} | ${total} (${(total / 1048576).toFixed(3)} MiB) |`);
console.log(`\n| idle page, TaskDuration over ${kIdleSeconds} s | each of ${kIdleRounds} times, ms | median | of one core (median) |\n| --- | --- | --- | --- |`);
for (const [what, v] of [['empty page (same server)', idleEmpty], ['warning text (WaitForKey)', idleWarning],
  ['login prompt (ReadLine)', idleLogin]]) {
  console.log(`| ${what} | ${v.map((x) => (x * 1000).toFixed(1)).join(', ')} | ${(median(v) * 1000).toFixed(1)} ms | ${percent(median(v))} |`);
}
console.log(`\n| intro, ${kIntroSeconds} s | value |\n| --- | --- |`);
console.log(`| frames shown | ${introFrames} (${(introFrames / kIntroSeconds).toFixed(1)} a second) |`);
console.log(`| TaskDuration | ${(introTask * 1000).toFixed(0)} ms (${(introTask / kIntroSeconds * 100).toFixed(1)} % of one core) |`);
console.log(`| per frame | ${(introTask * 1000 / introFrames).toFixed(2)} ms |`);
