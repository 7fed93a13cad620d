// Frames a second of the browser build in play, in headless Chromium at a phone's shape (390x844
// CSS pixels at a pixel ratio of 3), the bot playing: after a settling stretch the frames the page
// reports over a few seconds of wall time, in several fresh pages; min / median / max. Build the
// page first (bash scripts/web.sh --build) and install the browser tests' packages.
//
// Frames a second follow the machine's load: the software GPU draws on every core. So the run
// also gives the CPU time a frame of the browser's GPU process (where WebGL's commands are drawn
// and, with no GPU to composite, every frame is read back for the compositor) and of the page's
// renderer (the game's own work and WebGL's calls), which another program's load changes far less.
//
//     node bench/web_fps.mjs [RUNS] [QUERY] [gpu]   (default 3 runs; QUERY e.g. "render-scale=1")
//
// Headless Chromium draws WebGL by software, where the page keeps its canvas at a pixel ratio of
// 2 (780x1688 here); "gpu" has the page take the WebGL for a GPU's, as on a phone, for the whole
// ratio of 3 (a 1170x2532 canvas) and the automatic scale, still drawn by software.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const ROOT = new URL('..', import.meta.url).pathname;
// The browser tests' fixture (it finds puppeteer-core in tests/web): the page's own server, the
// system's Chromium, the phone's shape.
const { startServer, launchBrowser, freshPage, reportAGpu, waitForFrames } = await import(
  pathToFileURL(join(ROOT, 'tests', 'web', 'support.mjs')).href);

const runs = Number(process.argv[2] || 3);
const query = process.argv[3] || '';
const asGpu = process.argv[4] === 'gpu';
if (!Number.isInteger(runs) || runs < 1 || runs > 20 || !/^[a-z0-9=&.-]*$/.test(query) ||
    (process.argv[4] !== undefined && !asGpu)) {
  console.error('usage: node bench/web_fps.mjs [RUNS 1..20] [QUERY of a-z 0-9 = & . -] [gpu]');
  process.exit(2);
}
// Past the first level: the automatic scale decides when a screen comes up, the first time on
// the second level's start.
const SETTLE_FRAMES = 700, MEASURE_MS = 5000;

// CPU milliseconds so far of the browser's processes by kind (Chromium's --type=, "browser" for
// the first), from /proc: every process under the browser's own.
const TICK_MS = 10; // the kernel's clock ticks, USER_HZ = 100
function cpuByKind(rootPid) {
  const procs = [];
  for (const name of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const kind = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${name}/cmdline`, 'utf8'));
      procs.push({ pid: Number(name), ppid: Number(fields[1]), kind: kind ? kind[1] : 'browser',
        ms: (Number(fields[11]) + Number(fields[12])) * TICK_MS });
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([rootPid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const p of procs) if (!tree.has(p.pid) && tree.has(p.ppid)) { tree.add(p.pid); grown = true; }
  }
  const out = {};
  for (const p of procs) if (tree.has(p.pid)) out[p.kind] = (out[p.kind] || 0) + p.ms;
  return out;
}

const server = await startServer();
const browser = await launchBrowser();
const browserPid = browser.process().pid;
const fps = [], work = [], gpuCpu = [], rendererCpu = [];
let scaleLines = [], canvas = [];
try {
  for (let r = 0; r < runs; ++r) {
    const page = await freshPage(browser);
    if (asGpu) await reportAGpu(page);
    await page.goto(`${server.url}/?autoplay=3${query ? '&' + query : ''}`);
    await waitForFrames(page, SETTLE_FRAMES, 180000);
    const before = await page.evaluate(() => [Module.framesRun, Module.frameWorkMs, performance.now()]);
    const cpuBefore = cpuByKind(browserPid);
    await new Promise((ok) => setTimeout(ok, MEASURE_MS));
    const after = await page.evaluate(() => [Module.framesRun, Module.frameWorkMs, performance.now()]);
    const cpuAfter = cpuByKind(browserPid);
    const frames = after[0] - before[0];
    const perFrame = (kind) => (frames > 0 ? ((cpuAfter[kind] || 0) - (cpuBefore[kind] || 0)) / frames : NaN);
    fps.push(frames / ((after[2] - before[2]) / 1000));
    work.push(frames > 0 ? (after[1] - before[1]) / frames : NaN);
    gpuCpu.push(perFrame('gpu-process'));
    rendererCpu.push(perFrame('renderer'));
    scaleLines = page.lines.filter((l) => l.includes('render scale'));
    canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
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
console.log(`${runs} runs at 390x844, pixel ratio 3, canvas ${canvas.join('x')}${asGpu ? ' (taken for a GPU)' : ''}, ` +
  `?autoplay=3${query ? '&' + query : ''};   min   median      max`);
row('frames a second in play', fps);
row('game work a frame (ms)', work);
row('GPU process CPU a frame (ms)', gpuCpu);
row('renderer CPU a frame (ms)', rendererCpu);
console.log('render scale lines of the last run: ' + (scaleLines.join(' | ') || 'none'));
