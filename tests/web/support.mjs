// Shared fixture of the browser tests: the project's server for the built page on 127.0.0.1, headless
// Chromium (the system's own, through puppeteer-core) and a page at a phone's shape.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createInterface } from 'node:readline';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const PAGE_DIR = process.env.HOOPHOP_WEB_PAGE || join(ROOT, 'build', 'web', 'page');
// A phone held upright: 390x844 CSS pixels at a device pixel ratio of 3, touch screen.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Serves the page with the project's own serve command (scripts/serve.py: precompressed copies,
// cache headers, nothing outside the folder) on 127.0.0.1 at a free port. server.log holds one
// parsed line per response it sent: { method, path, status, encoding, bytes }.
export async function startServer(dir = PAGE_DIR) {
  const child = spawn('python3', [join(ROOT, 'scripts', 'serve.py'), '--port', '0', dir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const log = [];
  let url = null;
  const ready = new Promise((ok, fail) => {
    child.once('exit', (code) => fail(new Error(`scripts/serve.py exited with ${code}`)));
    createInterface({ input: child.stdout }).on('line', (line) => {
      const served = /^serving (http:\/\/\S+)$/.exec(line);
      if (served) { url = served[1]; ok(); return; }
      const [method, path, status, encoding, bytes] = line.split(' ');
      log.push({ method, path, status: Number(status), encoding, bytes: Number(bytes) });
    });
  });
  await ready;
  const close = () => new Promise((ok) => {
    if (child.exitCode !== null) { ok(); return; }
    child.once('exit', () => ok());
    child.kill();
  });
  return { url, log, close };
}

// The build's own account of the page (web/package_page.py): every file's bytes raw, as brotli
// and as gzip, and the version.
export function pageReport(dir = PAGE_DIR) {
  return JSON.parse(readFileSync(join(dir, '..', 'page.json'), 'utf8'));
}

export function chromiumPath() {
  return process.env.HOOPHOP_CHROMIUM || '/usr/bin/chromium';
}

// Headless Chromium with a fresh profile, nothing reaching out to the network, WebGL on the
// software rasteriser, and audio allowed to start on a gesture. The sandbox is only dropped
// where it cannot work: when running as root.
export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), 'hoophop-chromium-'));
  const args = ['--headless', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', `--user-data-dir=${profile}`,
    '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio',
    // As on a phone: sound may start only after the player touched the page.
    '--autoplay-policy=user-gesture-required',
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    ignoreDefaultArgs: ['--enable-automation'], protocolTimeout: 120000 });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); await rm(profile, { recursive: true, force: true }); };
  return browser;
}

// A phone-shaped page whose console lines are collected in page.lines.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14) hoophop-tests' });
  page.lines = [];
  page.on('console', (msg) => page.lines.push(msg.text()));
  page.on('pageerror', (err) => page.lines.push('pageerror ' + err.message));
  return page;
}

// Has the page take its WebGL for a GPU's, as on a phone: the renderer's name it reads names none
// of the software ones. Headless Chromium draws WebGL by software, and there the page keeps its
// canvas at two pixels a CSS pixel at most and its 3D scene at the canvas's size; with this it
// takes the phone's whole pixel ratio and the automatic render scale instead (while still drawn
// by software). Call before the page is opened.
export async function reportAGpu(page) {
  await page.evaluateOnNewDocument(() => {
    const UNMASKED_RENDERER_WEBGL = 0x9246;
    const get = WebGL2RenderingContext.prototype.getParameter;
    WebGL2RenderingContext.prototype.getParameter = function (name) {
      return name === UNMASKED_RENDERER_WEBGL ? 'ANGLE (a phone GPU, as the tests say)' : get.call(this, name);
    };
  });
}

// A phone-shaped page in a browser context of its own: its store (IndexedDB), caches and service
// workers start empty. page.context_ is that context, to close with it.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  page.context_ = context;
  return page;
}

// Waits until fn(arg), run in the page, is true. Polled from here, in short calls: a single
// long in-page wait would outlast the browser protocol's own time limit on slow machines.
export async function until(page, fn, arg, timeout = 60000, what = String(fn)) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${what}`);
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

// Waits until the game has drawn `frames` frames.
export async function waitForFrames(page, frames, timeout = 60000) {
  await until(page, (n) => window.Module !== undefined && Module.framesRun >= n, frames, timeout, `${frames} frames`);
}

// The event lines the game printed, parsed.
export function events(page) {
  return page.lines.filter((l) => l.startsWith('event ')).map((l) => JSON.parse(l.slice(6)));
}

// Makes the page hidden or visible again, as a phone does when the player switches apps: the
// document says so and hears of it, as from the browser (headless Chromium's own page never
// hides).
export async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
