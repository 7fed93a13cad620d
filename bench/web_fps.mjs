// Frames a second of the browser build in play, in headless Chromium at a phone's shape (390x844
// CSS pixels at a pixel ratio of 3), the bot playing: after a settling stretch the frames the page
// reports over a few seconds of wall time, in several fresh pages; min / median / max. Build the
// page first (bash scripts/web.sh --build) and install the browser tests' packages.
//
//     node bench/web_fps.mjs [RUNS] [QUERY]     (default 3 runs; QUERY e.g. "render-scale=1")
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const ROOT = new URL('..', import.meta.url).pathname;
// The browser tests' fixture (it finds puppeteer-core in tests/web): the page's own server, the
// system's Chromium, the phone's shape.
const { startServer, launchBrowser, freshPage, waitForFrames } = await import(
  pathToFileURL(join(ROOT, 'tests', 'web', 'support.mjs')).href);

const runs = Number(process.argv[2] || 3);
const query = process.argv[3] || '';
if (!Number.isInteger(runs) || runs < 1 || runs > 20 || !/^[a-z0-9=&.-]*$/.test(query)) {
  console.error('usage: node bench/web_fps.mjs [RUNS 1..20] [QUERY of a-z 0-9 = & . -]');
  process.exit(2);
}
// Past the first level: the automatic scale decides when a screen comes up, the first time on
// the second level's start.
const SETTLE_FRAMES = 700, MEASURE_MS = 5000;

const server = await startServer();
const browser = await launchBrowser();
const fps = [], work = [];
let scaleLines = [];
try {
  for (let r = 0; r < runs; ++r) {
    const page = await freshPage(browser);
    await page.goto(`${server.url}/?autoplay=3${query ? '&' + query : ''}`);
    await waitForFrames(page, SETTLE_FRAMES, 180000);
    const before = await page.evaluate(() => [Module.framesRun, Module.frameWorkMs, performance.now()]);
    await new Promise((ok) => setTimeout(ok, MEASURE_MS));
    const after = await page.evaluate(() => [Module.framesRun, Module.frameWorkMs, performance.now()]);
    const frames = after[0] - before[0];
    fps.push(frames / ((after[2] - before[2]) / 1000));
    work.push(frames > 0 ? (after[1] - before[1]) / frames : NaN);
    scaleLines = page.lines.filter((l) => l.includes('render scale'));
    await page.context_.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const row = (name, v) => {
  const s = [...v].sort((a, b) => a - b);
  console.log(`${name.padEnd(30)} ${s[0].toFixed(1).padStart(8)} ${s[s.length >> 1].toFixed(1).padStart(8)} ${s[s.length - 1].toFixed(1).padStart(8)}`);
};
console.log(`${runs} runs at 390x844, pixel ratio 3, ?autoplay=3${query ? '&' + query : ''};   min   median      max`);
row('frames a second in play', fps);
row('game work a frame (ms)', work);
console.log('render scale lines of the last run: ' + (scaleLines.join(' | ') || 'none'));
