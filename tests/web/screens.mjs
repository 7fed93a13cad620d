// The README's browser screenshots: the loading screen 3 s into a first visit at 1.6 Mbit/s and
// 150 ms latency, the menu, play after a tap, and the first victory screen of the bot's run, at the phone's 390x844 and pixel ratio 3, each on a fresh store; with --insets
// a notch's and a home indicator's safe-area insets are emulated (59 px top, 34 px bottom as on
// a recent tall phone, or TOP,BOTTOM as given).
//
//     node tests/web/screens.mjs [--insets [TOP,BOTTOM]] [OUT_DIR]     (docs/web unless told)
//
// With --scales instead: one frame of the bot's play (the same frame each time) in each way the
// page draws at the phone's shape: on a GPU at the whole pixel ratio of 3 with the 3D scene at
// scale 1 and at 0.5, and with WebGL drawn by software (the canvas at a ratio of 2, scaled up by
// the browser), to show that the picture and the text stay sharp enough.
//
//     node tests/web/screens.mjs --scales [OUT_DIR]     (docs/render-scale unless told)
import { join } from 'node:path';
import { ROOT, startServer, launchBrowser, freshPage, reportAGpu, waitForFrames, until } from './support.mjs';

const args = process.argv.slice(2);
let insets = null;
const flag = args.indexOf('--insets');
if (flag >= 0) {
  const given = /^(\d{1,3}),(\d{1,3})$/.exec(args[flag + 1] || '');
  insets = given ? { top: Number(given[1]), bottom: Number(given[2]) } : { top: 59, bottom: 34 };
  args.splice(flag, given ? 2 : 1);
}
const scales = args.indexOf('--scales');
if (scales >= 0) args.splice(scales, 1);
const out = args[0] || join(ROOT, 'docs', scales >= 0 ? 'render-scale' : 'web');
// The frame the --scales shots show: a moment into the bot's first level.
const SCALES_FRAME = 420;

async function notchedPage(browser) {
  const page = await freshPage(browser);
  await reportAGpu(page); // a phone's picture: its whole pixel ratio
  if (insets) await (await page.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', { insets });
  return page;
}

async function readmeShots(browser, server) {
  const loading = await notchedPage(browser);
  await loading.emulateNetworkConditions({ download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 });
  loading.goto(server.url).catch(() => {}); // closed before it ends
  await new Promise((ok) => setTimeout(ok, 3000));
  await loading.screenshot({ path: join(out, 'loading.png') });
  await loading.context_.close();

  const menu = await notchedPage(browser);
  await menu.goto(server.url);
  await waitForFrames(menu, 60);
  await menu.screenshot({ path: join(out, 'menu.png') });
  await menu.touchscreen.tap(195, 600);
  const tapped = await menu.evaluate(() => Module.framesRun);
  await waitForFrames(menu, tapped + 90);
  await menu.screenshot({ path: join(out, 'play.png') });
  await menu.context_.close();

  const bot = await notchedPage(browser);
  const won = new Promise((ok) => bot.on('console', (msg) => { if (msg.text().includes('"status":"complete"')) ok(); }));
  await bot.goto(server.url + '?autoplay=1');
  await won;
  // The victory panel a moment after the win, once it has come in.
  const at = await bot.evaluate(() => Module.framesRun);
  await waitForFrames(bot, at + 30);
  await bot.screenshot({ path: join(out, 'victory.png') });
  await until(bot, () => Module.exitCode !== undefined, null, 180000, 'the end of the run');
  await bot.context_.close();
  console.log(`screens: loading.png, menu.png, play.png, victory.png in ${out}`);
}

async function scaleShots(browser, server) {
  for (const [name, gpu, query] of [
    ['web-390x844-ratio3-scale-1.png', true, '&render-scale=1'],
    ['web-390x844-ratio3-scale-0.5.png', true, '&render-scale=0.5'],
    ['web-390x844-software-ratio2.png', false, ''],
  ]) {
    const page = await freshPage(browser);
    if (gpu) await reportAGpu(page);
    // Held at one frame: no animation frame is handed out once the game has drawn that many.
    await page.evaluateOnNewDocument((n) => {
      const next = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => (window.Module && Module.framesRun >= n ? 0 : next(f));
    }, SCALES_FRAME);
    await page.goto(`${server.url}?autoplay=1${query}`);
    await waitForFrames(page, SCALES_FRAME, 240000);
    await page.screenshot({ path: join(out, name) });
    await page.context_.close();
  }
  console.log(`screens: the page at scales 1 and 0.5 on a GPU and drawn by software in ${out}`);
}

const server = await startServer();
const browser = await launchBrowser();
try {
  if (scales >= 0) await scaleShots(browser, server);
  else await readmeShots(browser, server);
} finally {
  await browser.close();
  await server.close();
}
