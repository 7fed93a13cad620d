// The whole game in headless Chromium at a phone's shape (390x844 CSS pixels at a pixel ratio
// of 3, touch): the page loads, fills and follows the viewport (at the phone's pixel ratio on a
// GPU, at most 2 where WebGL is drawn by software), and the menu reads LEVEL 1; a
// touch tap starts play and the sound; a corrupt store is reported and set aside; the bot's
// three levels leave the same stored values and events as the desktop build's run, copy only the
// save to the browser's storage, and what they stored survives a reload. The player's store:
// a bot's run leaves it alone, one tab at a time plays on it (a second waits for the first to
// close), the event log earlier builds kept there is removed, and a waiting change is copied at
// once when the page is hidden or left.
//
// Needs the page (bash scripts/web.sh --build) and, for the comparison, the desktop build
// (build/default/hoophop). Screenshots go to HOOPHOP_WEB_SHOTS when it is set.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, existsSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT, PHONE, startServer, launchBrowser, freshPage as isolatedPage, phonePage, reportAGpu, waitForFrames,
  until, events, setHidden } from './support.mjs';

const SHOTS = process.env.HOOPHOP_WEB_SHOTS || '';
const SAVE = '/store/hoophop/prefs.json';
// Where the menu's level label sits at this viewport (CSS pixels): a crop of just the label is
// what OCR reads reliably.
const LEVEL_LABEL = { x: 0, y: 218, width: 390, height: 104 };

// The menu's gear and the settings' privacy button at this viewport (CSS pixels).
const GEAR = { x: 43, y: 36 };
const PRIVACY = { x: 195, y: 545 };

// The privacy statement the game shows in its own popup (data/scene.json), its lines run together.
function popupStatement() {
  const scene = JSON.parse(readFileSync(join(ROOT, 'data', 'scene.json'), 'utf8'));
  const find = (o, path) => (path.length === 0 ? o
    : find((o.children || []).find((c) => c.name === path[0]), path.slice(1)));
  const game = scene.scene.find((o) => o.name === 'Game');
  const message = find(game, ['Canvas', 'Popups', 'PrivacyPopup', 'Panel', 'Message']);
  return message.components.find((c) => c.kind === 'Text').fields.text.replace(/\s+/g, ' ').trim();
}

let server, browser;
const work = mkdtempSync(join(tmpdir(), 'hoophop-web-test-'));

before(async () => {
  assert.ok(existsSync(join(ROOT, 'build/web/page.json')), 'no page: run bash scripts/web.sh --build');
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

const freshPage = () => isolatedPage(browser);

// Records the key of every entry the page puts into IndexedDB, before its own scripts run.
function spyOnStorePuts() {
  window.storePuts = [];
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    window.storePuts.push(String(key));
    return put.call(this, value, key);
  };
}

async function shot(page, name) {
  if (SHOTS) await page.screenshot({ path: join(SHOTS, name) });
}

function ocr(png) {
  const file = join(work, 'crop.png');
  writeFileSync(file, png);
  return execFileSync('tesseract', [file, 'stdout', '--psm', '7'], { stdio: ['ignore', 'pipe', 'ignore'] })
    .toString().trim();
}
async function menuLabel(page) {
  return ocr(await page.screenshot({ clip: LEVEL_LABEL }));
}

async function storedPrefs(page) {
  return page.evaluate((path) => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile(path))); } catch { return null; }
  }, SAVE);
}
// Writes `text` as the player's save (or another file of the store), as a game from before would
// have left it, and waits until it reached the browser's storage.
async function storeSave(page, text, path = SAVE) {
  const copies = await page.evaluate((path, text) => {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, text);
    Module.persistStore();
    return Module.storeWrites;
  }, path, text);
  await until(page, (n) => Module.storeSettled() && Module.storeWrites > n, copies, 10000, 'the store to settle');
}

// The paths the browser's own storage holds for the store (IndexedDB, read past the game).
async function keptPaths(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const open = indexedDB.open('/store');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { open.result.close(); ok(keys.result.map(String)); };
      keys.onerror = () => fail(keys.error);
    };
  }));
}

// Runs the bot for `levels` levels on this page and waits for the run to end; `query` adds to
// the page's address (&save=player keeps the run's progress in the player's store).
async function autoplay(page, levels, query = '') {
  await page.goto(server.url + '?autoplay=' + levels + query);
  await until(page, () => window.Module !== undefined && Module.exitCode !== undefined, null, levels * 180000,
    'the end of the bot\'s run');
  await until(page, () => Module.storeSettled(), null, 10000, 'the store to settle');
  return page.evaluate(() => Module.exitCode);
}

describe('the game in the browser at a phone viewport', () => {
  // The canvas has the phone's pixel ratio on a GPU, and at most 2 where WebGL is drawn by
  // software (headless Chromium's own case), where each canvas pixel costs the CPU every frame.
  for (const [renderer, gpu, ratio] of [['drawn by software', false, 2], ['on a GPU', true, PHONE.deviceScaleFactor]]) {
    it(`loads, fills and follows the viewport at a pixel ratio of ${ratio} with WebGL ${renderer}, and the menu reads LEVEL 1`, async () => {
      const page = await freshPage();
      if (gpu) await reportAGpu(page);
      await page.goto(server.url);
      await waitForFrames(page, 30);
      const metrics = await page.evaluate(() => ({
        canvas: [Module.canvas.width, Module.canvas.height],
        css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
        scroll: [document.scrollingElement.scrollHeight, innerHeight],
        firstFrameAt: Module.firstFrameAt,
        software: Module.softwareRendered,
      }));
      assert.equal(metrics.software, !gpu);
      assert.deepEqual(metrics.css, [390, 844]);
      assert.deepEqual(metrics.canvas, [390 * ratio, 844 * ratio]);
      assert.ok(metrics.scroll[0] <= metrics.scroll[1], 'the page must not scroll');
      console.log(`# first frame ${metrics.firstFrameAt.toFixed(0)} ms after navigation`);
      assert.match(await menuLabel(page), /LEVEL 1\b/);
      if (gpu) await shot(page, 'web-menu.png');
      // Only a GPU's page lets the scene's size follow its frame time.
      assert.equal(page.lines.some((l) => l.startsWith('render scale automatic')), gpu, page.lines.join('\n'));

      // A larger phone: the canvas follows the viewport and its pixel ratio.
      await page.setViewport({ ...PHONE, width: 430, height: 932 });
      await until(page, (size) => Module.canvas.width === size[0] && Module.canvas.height === size[1],
        [430 * ratio, 932 * ratio], 20000, 'the canvas to follow the viewport');
      await page.context_.close();
    });
  }

  it('starts play on a touch tap, and the tap starts the audio', async () => {
    const page = await freshPage();
    // Headless Chromium lets audio run without a gesture; a phone does not. Every context the
    // page makes starts suspended here, as on a phone, so the tap has to start it.
    await page.evaluateOnNewDocument(() => {
      const Original = window.AudioContext;
      window.AudioContext = function (...args) {
        const context = new Original(...args);
        context.suspend();
        return context;
      };
      window.AudioContext.prototype = Original.prototype;
    });
    await page.goto(server.url);
    await waitForFrames(page, 30);
    const states = () => page.evaluate(() => Module.audioContexts.map((c) => c.state));
    assert.equal(events(page).filter((e) => e.status === 'start').length, 0);
    const before = await states();
    assert.ok(before.length > 0, 'the game made no audio context');
    assert.ok(before.every((s) => s === 'suspended'), 'audio before any gesture: ' + before);

    await page.touchscreen.tap(195, 600);
    const frames = await page.evaluate(() => Module.framesRun);
    await waitForFrames(page, frames + 40);
    assert.deepEqual(events(page).filter((e) => e.status === 'start'),
      [{ sdk: 'analytics', status: 'start', progression: '0' }]);
    assert.ok((await states()).includes('running'), 'audio after the first tap: ' + (await states()));
    await shot(page, 'web-play.png');
    await page.context_.close();
  });

  it('opens the privacy statement beside the game from the settings: the page, not an address, and the game\'s own words', async () => {
    const page = await freshPage();
    await page.goto(server.url);
    await waitForFrames(page, 30);
    // The menu's gear, then the settings' privacy button (where the interface puts them at this
    // viewport: 540x960 units, expanded to fit, 0.72 CSS pixels a unit).
    await page.touchscreen.tap(GEAR.x, GEAR.y);
    await waitForFrames(page, (await page.evaluate(() => Module.framesRun)) + 30);
    await shot(page, 'web-settings.png');
    const opened = browser.waitForTarget((t) => t.url().endsWith('/privacy.html'), { timeout: 30000 });
    await page.touchscreen.tap(PRIVACY.x, PRIVACY.y);
    const tab = await (await opened).page();
    await tab.waitForSelector('#statement');
    assert.equal(new URL(tab.url()).origin, new URL(server.url).origin, 'beside the game, on its own server');
    assert.equal(await tab.$eval('#statement', (e) => e.textContent.replace(/\s+/g, ' ').trim()), popupStatement());
    assert.deepEqual(events(page).filter((e) => 'open_page' in e || 'open_url' in e),
      [{ sdk: 'app', open_page: 'privacy.html', opened: true }]);
    await tab.close();
    await page.context_.close();
  });

  it('reports a corrupt store, sets it aside and starts afresh', async () => {
    const page = await freshPage();
    await page.goto(server.url);
    await waitForFrames(page, 10);
    await storeSave(page, '{"Level": 3, "COINS": ');
    page.lines.length = 0;
    await page.goto(server.url);
    await waitForFrames(page, 30);
    const report = page.lines.find((l) => l.includes('is not JSON'));
    assert.ok(report, 'no report of the corrupt store:\n' + page.lines.join('\n'));
    assert.match(report, /moved it to '\/store\/hoophop\/prefs\.json\.corrupt-/);
    const kept = await page.evaluate(() => FS.readdir('/store/hoophop').filter((f) => f.includes('.corrupt-'))
      .map((f) => new TextDecoder().decode(FS.readFile('/store/hoophop/' + f))));
    assert.deepEqual(kept, ['{"Level": 3, "COINS": ']);
    assert.match(await menuLabel(page), /LEVEL 1\b/);
    await page.context_.close();
  });

  it("plays the bot's three levels with the same stored values and events as the desktop build, kept across a reload", async () => {
    const desktop = join(ROOT, 'build/default/hoophop');
    assert.ok(existsSync(desktop), 'no desktop build to compare with: cmake --build --preset default');
    const dir = mkdtempSync(join(work, 'desktop-'));
    // The same screen in pixels as the page's canvas: the bot's taps are rays through pixels, so
    // another shape may hit a walking enemy a tap earlier or later and play another game.
    const size = `${PHONE.width * PHONE.deviceScaleFactor}x${PHONE.height * PHONE.deviceScaleFactor}`;
    const out = execFileSync(desktop, ['--headless', '--autoplay', '3', '--size', size, '--save', join(dir, 'prefs.json'),
      '--events', join(dir, 'events.jsonl')], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    const desktopPrefs = JSON.parse(readFileSync(join(dir, 'prefs.json'), 'utf8'));
    const desktopEvents = readFileSync(join(dir, 'events.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const desktopLevels = out.split('\n').filter((l) => /^level \d+\b.*: won in /.test(l));

    const page = await freshPage();
    await reportAGpu(page); // the phone's whole pixel ratio, the desktop run's size
    let victoryShot = null;
    page.on('console', (msg) => {
      if (!victoryShot && msg.text().includes('"status":"complete"')) {
        // The first victory screen a moment after the win, once its panel has come in.
        victoryShot = (async () => {
          const frames = await page.evaluate(() => Module.framesRun);
          await waitForFrames(page, frames + 30);
          await shot(page, 'web-victory.png');
        })();
      }
    });
    await page.evaluateOnNewDocument(spyOnStorePuts);
    assert.equal(await autoplay(page, 3, '&save=player'), 0);
    await victoryShot;
    assert.ok(page.lines.includes('autoplay: won 3 of 3 levels, 0 error line(s)'), page.lines.join('\n'));
    const pageLevels = page.lines.filter((l) => /^level \d+\b.*: won in /.test(l));
    console.log('# ' + pageLevels.join('\n# '));
    assert.equal(pageLevels.length, 3);
    assert.deepEqual(pageLevels, desktopLevels);
    // Three levels won, their coins kept; other keys (first-time help seen) may come along.
    assert.equal(desktopPrefs.Level, 3);
    assert.ok(desktopPrefs.COINS > 0, JSON.stringify(desktopPrefs));
    assert.deepEqual(await storedPrefs(page), desktopPrefs);
    assert.deepEqual(events(page), desktopEvents);
    // Only the save and its folders were copied to the browser's storage, never the events.
    const puts = await page.evaluate(() => window.storePuts);
    assert.ok(puts.includes(SAVE), 'the save was never copied: ' + puts);
    assert.deepEqual(puts.filter((key) => !SAVE.startsWith(key)), []);

    // What the bot stored is the browser's: a reload finds it, and the menu offers level 4.
    page.lines.length = 0;
    await page.goto(server.url);
    await waitForFrames(page, 30);
    assert.deepEqual(await storedPrefs(page), desktopPrefs);
    assert.match(await menuLabel(page), /LEVEL 4\b/);
    await page.context_.close();
  });
});

describe("the player's store in the page", () => {
  it("leaves the player's store alone on a bot's run, which plays on a throwaway save", async () => {
    const page = await freshPage();
    await page.goto(server.url);
    await waitForFrames(page, 10);
    const players = { Level: 2, COINS: 7 };
    await storeSave(page, JSON.stringify(players));
    assert.equal(await autoplay(page, 1), 0);
    const line = page.lines.find((l) => l.startsWith('autoplay: won'));
    const won = Number(/won (\d+) of/.exec(line)[1]);
    assert.ok(won > 0, line);
    const throwaway = await page.evaluate(() => JSON.parse(new TextDecoder().decode(
      FS.readFile('/tmp/throwaway/hoophop/prefs.json'))));
    assert.equal(throwaway.Level, won, 'the bot started afresh and kept its progress beside the store');
    assert.deepEqual(await storedPrefs(page), players);
    // And across a reload: the browser's storage holds the player's save as it was.
    await page.goto(server.url);
    await waitForFrames(page, 10);
    assert.deepEqual(await storedPrefs(page), players);
    await page.context_.close();
  });

  it('lets one tab at a time play on it: a second tab says the game is open elsewhere and starts from what the first stored once it closes', async () => {
    // Tabs of one browser profile share the store; a context of its own stands for that profile.
    const context = await browser.createBrowserContext();
    try {
      const first = await phonePage(context);
      await first.bringToFront();
      await first.goto(server.url);
      await waitForFrames(first, 10);
      const second = await phonePage(context);
      await second.goto(server.url);
      await until(second, () => Module.storeWaiting === true, null, 30000, 'the second tab to wait');
      assert.match(await second.evaluate(() => document.getElementById('loading-label').textContent),
        /already open in another tab/);
      // A bot's run beside them plays on its throwaway save: it needs no lock and copies nothing.
      const bot = await phonePage(context);
      await bot.evaluateOnNewDocument(spyOnStorePuts);
      await bot.goto(server.url + '?frames=100000');
      await waitForFrames(bot, 10);
      await bot.evaluate((path) => {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, '{"Level": 9}');
        Module.persistStore();
      }, SAVE);

      // The first plays on and stores; the second has not read the store nor drawn a frame.
      // (Only the tab in front gets animation frames, as in a browser's window.)
      await first.bringToFront();
      const players = { Level: 2, COINS: 5 };
      await storeSave(first, JSON.stringify(players));
      const firstFrames = await first.evaluate(() => Module.framesRun);
      await waitForFrames(first, firstFrames + 20);
      assert.deepEqual(await second.evaluate(() => [Module.storeReady === true, Module.framesRun ?? 0]), [false, 0]);
      assert.deepEqual(await bot.evaluate(() => [Module.storeWrites, window.storePuts]), [0, []]);

      await first.close();
      await second.bringToFront();
      await waitForFrames(second, 10, 30000);
      assert.equal(await second.evaluate(() => document.getElementById('loading').hidden), true);
      assert.deepEqual(await storedPrefs(second), players);
      // It owns the store now: its changes reach the browser's storage.
      await storeSave(second, JSON.stringify({ ...players, COINS: 6 }));
      assert.ok((await keptPaths(second)).includes(SAVE));
    } finally {
      await context.close();
    }
  });

  it('removes the event log that earlier builds kept in the store, from the browser\'s storage too', async () => {
    const page = await freshPage();
    await page.goto(server.url);
    await waitForFrames(page, 10);
    const log = SAVE.replace(/[^/]+$/, 'events.jsonl');
    const players = { Level: 1, COINS: 3 };
    await storeSave(page, JSON.stringify(players));
    await storeSave(page, '{"sdk":"analytics","status":"start","progression":"0"}\n', log);
    assert.ok((await keptPaths(page)).includes(log));
    page.lines.length = 0;
    await page.goto(server.url);
    await waitForFrames(page, 10);
    await until(page, () => Module.storeSettled(), null, 10000, 'the store to settle');
    assert.ok(page.lines.some((l) => l.includes('removed what earlier builds left in the store: ' + log)),
      page.lines.join('\n'));
    assert.equal(await page.evaluate((path) => FS.analyzePath(path).exists, log), false);
    assert.deepEqual((await keptPaths(page)).filter((p) => p.endsWith('.jsonl')), []);
    assert.deepEqual(await storedPrefs(page), players);
    // Once gone it stays gone: the next start has nothing to remove.
    page.lines.length = 0;
    await page.goto(server.url);
    await waitForFrames(page, 10);
    assert.equal(page.lines.filter((l) => l.includes('removed what earlier builds left')).length, 0);
    await page.context_.close();
  });

  // A change waits a moment before it is copied; hiding or leaving the page copies it at once.
  for (const [what, leave] of [
    ['hidden', (page) => setHidden(page, true)],
    ['left (pagehide)', (page) => page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide')))],
  ]) {
    it(`copies a waiting change to the browser's storage at once when the page is ${what}`, async () => {
      const page = await freshPage();
      await page.goto(server.url);
      await waitForFrames(page, 10);
      const copies = await page.evaluate((path) => {
        Module.storeDelayMs = 1e9; // the copy would otherwise never come during this test
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, '{"Level": 5}');
        Module.persistStore();
        return Module.storeWrites;
      }, SAVE);
      assert.equal(await page.evaluate(() => Module.storeSettled()), false);
      await leave(page);
      await until(page, (n) => Module.storeSettled() && Module.storeWrites === n + 1, copies, 10000, 'the copy');
      await page.context_.close();
    });
  }
});
