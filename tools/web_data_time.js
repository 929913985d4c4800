// The data generator's time in the page, as the page's own clock measured it
// (window.braxDataMilliseconds), over five fresh starts in headless Chromium.
//   node tools/web_data_time.js URL      (playwright-core on NODE_PATH)
const { chromium } = require('playwright-core');

(async () => {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const times = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(process.argv[2]);
    await page.click('#gate');
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    times.push(await page.evaluate(() => window.braxDataMilliseconds));
    await context.close();
  }
  await browser.close();
  times.sort((a, b) => a - b);
  console.log(`data generator ${times[2].toFixed(0)} ms (median; runs ${times.map((t) => t.toFixed(0)).join(' ')})`);
})();
