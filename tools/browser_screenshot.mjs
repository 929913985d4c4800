// Plays the page in a headed Chromium window to the betting table and takes
// the whole X screen (tools/browser_screenshot.sh starts the display).
//   node tools/browser_screenshot.mjs PAGE_DIR OUT_FILE
import { spawnSync } from 'node:child_process';
import {
  atKeyWait, launchBrowser, press, startServer, startToLogin,
} from '../tests/browser/harness.mjs';

const [pageDir, out] = process.argv.slice(2);
const server = await startServer(pageDir);
const browser = await launchBrowser({
  headless: false,
  viewport: null,
  // --test-type leaves out the bar that warns of --no-sandbox, which a player never sees.
  extraArgs: ['--window-position=0,0', '--window-size=1280,1024', '--test-type'],
});
try {
  const page = browser.context.pages()[0] ?? await browser.context.newPage();
  await page.goto(server.url);
  await startToLogin(page);
  for (const [text, typed] of [['Brax would like to know who you are.', 'dex'],
    ['What\'s your name(14 characters or less)?', 'dex'],
    ['What\'s your password(7 characters or less)?', 'ace']]) {
    await atKeyWait(page, text);
    await page.keyboard.type(typed);
    await press(page, 'Enter');
  }
  await atKeyWait(page, 'Is this correct(Y/N)?');
  await page.keyboard.type('y');
  for (const prompt of ['Press any key to continue...', 'Press any key to begin...']) {
    await atKeyWait(page, prompt, 10000);
    await press(page, 'Enter');
  }
  await atKeyWait(page, 'How much do you want to bet?');
  await page.keyboard.type('25');
  await page.waitForTimeout(500);
  const shot = spawnSync('import', ['-window', 'root', out], { encoding: 'utf8' });
  if (shot.status !== 0) throw new Error(`import failed: ${shot.stderr}`);
  if (browser.errors.length) throw new Error(`the page logged errors:\n${browser.errors.join('\n')}`);
} finally {
  await browser.close();
  await server.close();
}
