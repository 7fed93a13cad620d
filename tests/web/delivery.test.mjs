// The page as a phone gets it: installable by Chrome's own check, what a first visit sends
// (every file once, compressed, adding up to what the build says it wrote), play without a
// network after one visit, and a new build taking over only when the player says so, with a
// cache of its own and the old one gone whole.
//
// Needs the page (bash scripts/web.sh --build).
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT, PAGE_DIR, startServer, launchBrowser, phonePage, freshPage as isolatedPage, waitForFrames, until, pageReport }
  from './support.mjs';

const work = mkdtempSync(join(tmpdir(), 'hoophop-delivery-test-'));
let browser;

before(async () => {
  assert.ok(existsSync(join(PAGE_DIR, '..', 'page.json')), 'no page: run bash scripts/web.sh --build');
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

const freshPage = () => isolatedPage(browser);

// The build's version the page runs, and the names its worker's cache holds (empty until the
// worker is active and its cache full).
async function workerState(page) {
  return page.evaluate(async () => {
    const build = JSON.parse(document.getElementById('hoophop-build').textContent);
    const registration = await navigator.serviceWorker.getRegistration();
    const active = registration && registration.active && registration.active.state === 'activated';
    const caches_ = {};
    for (const name of await caches.keys()) {
      caches_[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    }
    return { version: build.version, active: Boolean(active), controlled: Boolean(navigator.serviceWorker.controller),
      caches: caches_ };
  });
}
// Every file of the build but the worker's own script, which the worker keeps.
const keptFiles = (report) => Object.keys(report.files).filter((f) => f !== 'sw.js').sort();
// Opens the page and waits until it plays and its worker is active with the whole build kept.
async function visit(page, url, report) {
  await page.goto(url);
  await waitForFrames(page, 5);
  await until(page, async ([v, n]) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== 'activated') return false;
    return (await caches.has('hoophop-' + v)) && (await (await caches.open('hoophop-' + v)).keys()).length === n;
  }, [report.version, keptFiles(report).length], 60000, 'the worker to keep the build');
}

// Reads a PNG's width and height from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// Writes a second build of the page into dir: the same game, a page that differs by a comment,
// through the build's own packaging step.
function packageAnotherBuild(dir) {
  const web = join(work, 'web-next');
  cpSync(join(ROOT, 'web'), web, { recursive: true });
  writeFileSync(join(web, 'index.html'), readFileSync(join(web, 'index.html'), 'utf8') + '<!-- the next build -->\n');
  execFileSync('/usr/bin/python3', [join(ROOT, 'web', 'package_page.py'), '--game', join(PAGE_DIR, '..', 'game'),
    '--web', web, '--out', dir, '--report', join(work, 'next.json')], { stdio: 'ignore' });
  return JSON.parse(readFileSync(join(work, 'next.json'), 'utf8'));
}

describe('the page on a phone', () => {
  it('is installable: Chrome reports no installability error, and every icon is the size the manifest says', async () => {
    const server = await startServer();
    // The default context: the check refuses incognito ones.
    const page = await phonePage(browser);
    try {
      await visit(page, server.url, pageReport());
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { errors, url } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      const manifest = JSON.parse(readFileSync(join(PAGE_DIR, 'manifest.webmanifest'), 'utf8'));
      assert.ok(url.endsWith('/manifest.webmanifest'));
      assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'no maskable icon');
      for (const icon of manifest.icons) {
        const res = await fetch(new URL(icon.src, server.url));
        assert.equal(res.status, 200, icon.src);
        assert.equal(res.headers.get('content-type'), icon.type, icon.src);
        assert.equal(pngSize(Buffer.from(await res.arrayBuffer())), icon.sizes, icon.src);
      }
      const head = await page.evaluate(() => ({
        theme: document.querySelector('meta[name="theme-color"]').content,
        viewport: document.querySelector('meta[name="viewport"]').content,
        touchIcon: document.querySelector('link[rel="apple-touch-icon"]').href,
        favicon: document.querySelector('link[rel="icon"]').href,
      }));
      assert.equal(head.theme, manifest.theme_color);
      assert.doesNotMatch(head.viewport, /user-scalable|maximum-scale/);
      for (const href of [head.touchIcon, head.favicon]) assert.equal((await fetch(href)).status, 200, href);
    } finally {
      await page.close();
      await server.close();
    }
  });

  it('sends every file once on a first visit, compressed, adding up to what the build says', async () => {
    const server = await startServer();
    const page = await freshPage();
    const report = pageReport();
    try {
      await visit(page, server.url, report);
      await new Promise((ok) => setTimeout(ok, 300));
      // Each file once; the page twice (the navigation's, and the worker's copy to keep).
      const sent = new Map();
      let total = 0;
      for (const line of server.log) {
        assert.ok(line.status === 200 || line.status === 304, `${line.path} answered ${line.status}`);
        if (line.status !== 200) continue;
        const file = line.path === '/' ? 'index.html' : line.path.slice(1);
        sent.set(file, (sent.get(file) || 0) + 1);
        const sizes = report.files[file];
        assert.ok(sizes, `${file} is not the build's`);
        const encoding = sizes.br < sizes.raw ? 'br' : 'identity';
        assert.equal(line.encoding, encoding, file);
        assert.equal(line.bytes, encoding === 'br' ? sizes.br : sizes.raw, file);
        total += line.bytes;
      }
      const once = Object.fromEntries(Object.keys(report.files).map((f) => [f, f === 'index.html' ? 2 : 1]));
      assert.deepEqual(Object.fromEntries([...sent].sort()), Object.fromEntries(Object.entries(once).sort()));
      assert.equal(total, report.first_visit.br);
      console.log(`# a first visit sent ${total} bytes for ${report.first_visit.raw} raw`);
    } finally {
      await page.context_.close();
      await server.close();
    }
  });

  it('after one visit, plays without a network: the page, the menu and a level', async () => {
    const server = await startServer();
    const page = await freshPage();
    const report = pageReport();
    try {
      await visit(page, server.url, report);
    } finally {
      await server.close(); // no server at all from here on
    }
    try {
      await page.setOfflineMode(true);
      page.lines.length = 0;
      await page.reload();
      await waitForFrames(page, 30);
      assert.equal((await workerState(page)).controlled, true);
      // The bot plays a level on the page the worker kept, its query and all.
      await page.goto(server.url + '?autoplay=1');
      await until(page, () => window.Module !== undefined && Module.exitCode !== undefined, null, 180000, 'the bot\'s level');
      assert.equal(await page.evaluate(() => Module.exitCode), 0);
      assert.ok(page.lines.some((l) => /^autoplay: won 1 of 1 levels, 0 error line/.test(l)), page.lines.join('\n'));
    } finally {
      await page.context_.close();
    }
  });

  it('keeps the privacy statement beside the game: fetched fresh, kept by the worker, read offline', async () => {
    const server = await startServer();
    const page = await freshPage();
    const report = pageReport();
    try {
      assert.ok(report.files['privacy.html'], 'the build has no privacy.html');
      const res = await fetch(new URL('privacy.html', server.url));
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-type'), 'text/html; charset=utf-8');
      assert.equal(res.headers.get('cache-control'), 'no-cache', 'a fixed name is revalidated');
      await visit(page, server.url, report);
      assert.ok((await workerState(page)).caches['hoophop-' + report.version].includes('privacy.html'));
    } finally {
      await server.close();
    }
    try {
      await page.setOfflineMode(true);
      await page.goto(server.url + 'privacy.html');
      const statement = await page.$eval('#statement', (e) => e.textContent);
      assert.match(statement, /sends nothing anywhere/);
    } finally {
      await page.context_.close();
    }
  });

  it('offers a new build rather than swapping it in, then runs it from a cache of its own', async () => {
    const dir = join(work, 'page');
    cpSync(PAGE_DIR, dir, { recursive: true });
    const first = pageReport();
    const server = await startServer(dir);
    const page = await freshPage();
    try {
      await visit(page, server.url, first);
      await page.reload();
      await waitForFrames(page, 5);

      const next = packageAnotherBuild(dir);
      assert.notEqual(next.version, first.version);
      await page.evaluate(() => Module.serviceWorker.update());
      await page.waitForSelector('#update button', { visible: true, timeout: 60000 });
      // The game plays on, still the first build's, its files all still kept.
      const waiting = await workerState(page);
      assert.equal(waiting.version, first.version);
      assert.deepEqual(waiting.caches['hoophop-' + first.version], keptFiles(first));
      const frames = await page.evaluate(() => Module.framesRun);
      await waitForFrames(page, frames + 10);

      await Promise.all([page.waitForNavigation(), page.click('#update button')]);
      await waitForFrames(page, 5);
      const now = await workerState(page);
      assert.equal(now.version, next.version);
      assert.deepEqual(now.caches, { ['hoophop-' + next.version]: keptFiles(next) });
    } finally {
      await page.context_.close();
      await server.close();
    }
  });
});
