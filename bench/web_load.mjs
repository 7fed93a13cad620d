// The page's first visit on a slow phone network, RUNS times (5 unless told): each run a fresh
// browser context (nothing cached, no worker) at the phone's viewport, the network emulated at
// 1.6 Mbit/s down, 750 kbit/s up and 150 ms latency, served by scripts/serve.py. Prints each
// run's time from navigation to the game's first frame and the bytes the server sent, then
// min / median / max. With --frames N it instead lets the bot play N levels on an unthrottled
// page and prints the game's own work a frame (Module.frameWorkMs / framesRun), to weigh a
// build's speed against its size. --unthrottled leaves the network as it is (127.0.0.1).
//
//     node bench/web_load.mjs [PAGE_DIR] [--runs N] [--frames LEVELS] [--unthrottled]
//
// Needs the browser tests' packages (cd tests/web && npm ci).
import { parseArgs } from 'node:util';
import { startServer, launchBrowser, freshPage, until, PAGE_DIR } from '../tests/web/support.mjs';

const { values, positionals } = parseArgs({ allowPositionals: true,
  options: { runs: { type: 'string', default: '5' }, frames: { type: 'string' }, unthrottled: { type: 'boolean' } } });
const dir = positionals[0] || PAGE_DIR;
const runs = Number(values.runs);
const levels = values.frames === undefined ? 0 : Number(values.frames);
if (!Number.isInteger(runs) || runs < 1 || !Number.isInteger(levels) || levels < 0) {
  console.error('web_load: --runs and --frames take whole numbers');
  process.exit(64);
}

const SLOW = { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 };
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return `${s[0].toFixed(2)} / ${s[Math.floor(s.length / 2)].toFixed(2)} / ${s[s.length - 1].toFixed(2)}`;
};

const server = await startServer(dir);
const browser = await launchBrowser();
const results = [];
try {
  for (let run = 1; run <= runs; ++run) {
    const page = await freshPage(browser);
    const before = server.log.length;
    if (levels) {
      await page.goto(server.url + '?autoplay=' + levels);
      await until(page, () => window.Module !== undefined && Module.exitCode !== undefined, null, levels * 180000, 'the bot');
      const { work, frames } = await page.evaluate(() => ({ work: Module.frameWorkMs, frames: Module.framesRun }));
      results.push(work / frames);
      console.log(`run ${run}: ${frames} frames, ${(work / frames).toFixed(3)} ms of work a frame`);
    } else {
      if (!values.unthrottled) await page.emulateNetworkConditions(SLOW);
      await page.goto(server.url);
      await until(page, () => window.Module !== undefined && Module.firstFrameAt !== undefined, null, 120000, 'the first frame');
      const at = await page.evaluate(() => Module.firstFrameAt / 1000);
      const sent = server.log.slice(before).reduce((sum, line) => sum + line.bytes, 0);
      results.push(at);
      console.log(`run ${run}: first frame at ${at.toFixed(2)} s, ${sent} bytes sent by then`);
    }
    await page.context_.close();
  }
  console.log(levels ? `work a frame (ms), min / median / max: ${stats(results)}`
    : `first frame (s) ${values.unthrottled ? 'unthrottled' : 'at 1.6 Mbit/s and 150 ms'}, min / median / max: ${stats(results)}`);
} finally {
  await browser.close();
  await server.close();
}
