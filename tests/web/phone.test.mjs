// The page as a phone's app, in headless Chromium at a phone's shape: the corner widgets keep
// clear of an emulated notch and home indicator (positions from the layout the game reports),
// and follow the insets when they change; a win vibrates through navigator.vibrate once per
// haptic, and not at all with the vibration switched off; a hidden page pauses and suspends its
// audio, which play resumes; the first tap of a finger asks for fullscreen and a portrait lock,
// quietly when refused, and a mouse's click asks for neither.
//
// Needs the page (bash scripts/web.sh --build). Screenshots with the insets go to
// HOOPHOP_WEB_SHOTS when it is set.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { ROOT, PHONE, startServer, launchBrowser, freshPage as isolatedPage, waitForFrames, until, events,
  setHidden } from './support.mjs';

const SHOTS = process.env.HOOPHOP_WEB_SHOTS || '';
// A phone with a notch and a home indicator, in CSS pixels.
const INSETS = { top: 59, bottom: 34, left: 0, right: 0 };

let server, browser;
before(async () => {
  assert.ok(existsSync(join(ROOT, 'build/web/page/index.html')), 'no page: run bash scripts/web.sh --build');
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The scene's objects as paths of names ("Game/Canvas/..."), with their components' kinds and
// the operations their buttons call, read from the shipped content.
function sceneObjects() {
  const out = [];
  const walk = (o, parent) => {
    const path = parent ? parent + '/' + o.name : o.name;
    const components = o.components || [];
    out.push({ path, kinds: components.map((c) => c.kind),
      operations: [...JSON.stringify(components).matchAll(/"operation":\s*"(\w+)"/g)].map((m) => m[1]) });
    for (const child of o.children || []) walk(child, path);
  };
  for (const root of JSON.parse(readFileSync(join(ROOT, 'data/scene.json'), 'utf8')).scene) walk(root, '');
  return out;
}

// A fresh phone page; with `insets`, the browser reports them as env(safe-area-inset-*).
async function phone(insets = null) {
  const page = await isolatedPage(browser);
  if (insets) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    page.cdp_ = cdp;
  }
  return page;
}

async function shot(page, name) {
  if (SHOTS) await page.screenshot({ path: join(SHOTS, name) });
}

// Waits until `holds()`, a look at what the page printed, is true.
async function untilPrinted(holds, what, timeout = 120000) {
  for (const end = Date.now() + timeout; !holds();) {
    if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${what}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

const rectsOf = (page, paths) => page.evaluate((paths) => paths.map((p) => Module.screenRectOf(p)), paths);

describe('the phone around the game', () => {
  it('keeps the corner widgets clear of the notch and the home indicator, and follows the insets', async () => {
    const safe = sceneObjects().filter((o) => o.kinds.includes('SafeArea')).map((o) => o.path);
    assert.ok(safe.length > 0, 'no SafeArea object in the scene');
    const plain = await phone();
    await plain.goto(server.url);
    await waitForFrames(plain, 30);
    assert.deepEqual(await plain.evaluate(() => Module.safeInsets), { left: 0, bottom: 0, right: 0, top: 0 },
      'no insets reported: no safe area');
    const without = await rectsOf(plain, safe);
    await plain.context_.close();

    const page = await phone(INSETS);
    await page.goto(server.url);
    await waitForFrames(page, 30);
    assert.deepEqual(await page.evaluate(() => Module.safeInsets), INSETS);
    const within = await rectsOf(page, safe);
    await shot(page, 'web-menu-insets.png');
    const bottomEdge = PHONE.height - INSETS.bottom;
    let crowdedTop = 0, crowdedBottom = 0;
    safe.forEach((path, i) => {
      assert.ok(without[i] && within[i], `${path} is not laid out`);
      const [was, is] = [without[i], within[i]];
      if (was.top < INSETS.top) crowdedTop++;
      if (was.top + was.height > bottomEdge) crowdedBottom++;
      assert.ok(is.top >= INSETS.top - 0.5, `${path} top ${is.top} is under the notch`);
      assert.ok(is.top + is.height <= bottomEdge + 0.5, `${path} bottom ${is.top + is.height} is on the home indicator`);
      assert.ok(Math.abs(is.width - was.width) < 0.5, `${path} changed its width`);
    });
    assert.ok(crowdedTop > 0, 'no widget reached into the notch without insets: the test shows nothing');
    console.log(`# ${crowdedTop} widget(s) moved below the notch, ${crowdedBottom} above the home indicator`);

    // The insets go (the phone turned, say): the widgets go back to where they were.
    await page.cdp_.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
    await until(page, () => Module.safeInsets.top === 0, null, 10000, 'the new insets');
    const frames = await page.evaluate(() => Module.framesRun);
    await waitForFrames(page, frames + 2);
    const back = await rectsOf(page, safe);
    safe.forEach((path, i) => assert.ok(Math.abs(back[i].top - without[i].top) < 0.5, `${path} did not come back`));
    await page.context_.close();
  });

  // A spy on navigator.vibrate that records every pattern, installed before the page's scripts.
  function spyOnVibrate() {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true,
      value: (pattern) => { window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]); return true; } });
    // A phone's fullscreen would change the viewport under the test: recorded, not done.
    Element.prototype.requestFullscreen = function () { return Promise.reject(new Error('not in this test')); };
  }

  // The bot wins a level; with `switchOff`, a finger switches vibration off in the in-game
  // settings once the level started, as a player would.
  async function win(switchOff) {
    const objects = sceneObjects();
    const widget = objects.find((o) => o.kinds.includes('SettingsWidget'));
    const toggle = objects.find((o) => o.path.startsWith(widget.path + '/') && o.operations.includes('ToggleVibration'));
    assert.ok(widget && toggle, 'no in-game vibration switch in the scene');
    const page = await phone(INSETS);
    await page.evaluateOnNewDocument(spyOnVibrate);
    await page.goto(server.url + '?autoplay=1');
    let vibrationsBefore = 0, eventsBefore = 0;
    if (switchOff) {
      await until(page, () => window.Module && Module.framesRun > 0, null, 60000, 'the first frame');
      await untilPrinted(() => events(page).some((e) => e.status === 'start'), 'the level to start');
      const at = await page.evaluate((p) => Module.screenRectOf(p), widget.path);
      await page.touchscreen.tap(at.left + at.width / 2, at.top + at.height / 2);
      // The panel slides in: tap the switch once it is on the screen and has stopped.
      await until(page, (p) => {
        const r = Module.screenRectOf(p);
        const still = window.lastSwitch && Math.abs(window.lastSwitch.left - r.left) < 0.01 && r.left >= 0;
        window.lastSwitch = r;
        return still;
      }, toggle.path, 20000, 'the vibration switch to come out');
      const last = await page.evaluate((p) => Module.screenRectOf(p), toggle.path);
      await page.touchscreen.tap(last.left + last.width / 2, last.top + last.height / 2);
      const frames = await page.evaluate(() => Module.framesRun);
      await waitForFrames(page, frames + 2);
      await shot(page, 'web-play-insets.png');
      vibrationsBefore = await page.evaluate(() => window.vibrations.length);
      eventsBefore = events(page).filter((e) => e.sdk === 'haptics').length;
    }
    await untilPrinted(() => events(page).some((e) => e.status === 'complete'), 'the win', 180000);
    if (!switchOff) { // the victory screen, once its panel has come in
      await waitForFrames(page, (await page.evaluate(() => Module.framesRun)) + 30);
      await shot(page, 'web-victory-insets.png');
    }
    await until(page, () => Module.exitCode !== undefined, null, 180000, "the end of the bot's run");
    assert.equal(await page.evaluate(() => Module.exitCode), 0, page.lines.join('\n'));
    const haptics = events(page).filter((e) => e.sdk === 'haptics');
    const vibrations = await page.evaluate(() => window.vibrations);
    return { page, haptics, vibrations, vibrationsBefore, eventsBefore };
  }

  it('vibrates through navigator.vibrate once per haptic of a win, one pattern per kind', async () => {
    const { page, haptics, vibrations } = await win(false);
    assert.ok(haptics.some((e) => e.kind === 'success'), 'the win played no success haptic');
    assert.equal(vibrations.length, haptics.length, 'one vibration per haptic line');
    const patternOf = new Map();
    haptics.forEach((e, i) => {
      const pattern = JSON.stringify(vibrations[i]);
      assert.ok(vibrations[i].length > 0 && vibrations[i].every((ms) => Number.isInteger(ms) && ms > 0), pattern);
      if (patternOf.has(e.kind)) assert.equal(pattern, patternOf.get(e.kind), `${e.kind} vibrates one way`);
      patternOf.set(e.kind, pattern);
    });
    assert.equal(new Set(patternOf.values()).size, patternOf.size, 'each kind has a pattern of its own');
    await page.context_.close();
  });

  it('does not vibrate at all once the vibration switch is off', async () => {
    const { page, haptics, vibrations, vibrationsBefore, eventsBefore } = await win(true);
    assert.equal(vibrationsBefore, eventsBefore, 'before the switch: one vibration per haptic');
    assert.equal(haptics.length, eventsBefore, 'no haptic after the switch, the win\'s included');
    assert.equal(vibrations.length, vibrationsBefore, 'no vibration after the switch');
    await page.context_.close();
  });

  it('pauses and suspends its audio while hidden, and play resumes both', async () => {
    const page = await phone();
    await page.evaluateOnNewDocument(() => {
      Element.prototype.requestFullscreen = function () { return Promise.reject(new Error('not in this test')); };
    });
    await page.goto(server.url);
    await waitForFrames(page, 30);
    await page.touchscreen.tap(195, 600);
    const states = () => page.evaluate(() => Module.audioContexts.map((c) => c.state));
    await until(page, () => Module.audioContexts.some((c) => c.state === 'running'), null, 20000, 'the audio');
    assert.ok(events(page).some((e) => e.status === 'start'), 'the tap did not start play');

    await setHidden(page, true);
    await until(page, () => Module.audioContexts.every((c) => c.state === 'suspended'), null, 10000,
      'the audio to suspend');
    await untilPrinted(() => page.lines.includes('GAME PAUSED'), 'the hidden game to pause');
    await shot(page, 'web-paused.png');

    await setHidden(page, false);
    const frames = await page.evaluate(() => Module.framesRun);
    await waitForFrames(page, frames + 10);
    assert.ok((await states()).every((s) => s === 'suspended'), 'sound came back before play did');
    await page.touchscreen.tap(195, 600);
    await until(page, () => Module.audioContexts.some((c) => c.state === 'running'), null, 20000, 'the audio again');
    await untilPrinted(() => page.lines.includes('GAME RESUMED'), 'the tap to resume play');
    await page.context_.close();
  });

  // What the first gesture asks of the browser, with fullscreen and the lock both refused.
  for (const [what, gesture, asks] of [
    ['a finger\'s first tap asks for fullscreen, then a portrait lock, and a refusal stays quiet',
      (page) => page.touchscreen.tap(195, 600), true],
    ['a mouse click asks for neither', (page) => page.mouse.click(195, 600), false],
  ]) {
    it(what, async () => {
      const page = await phone();
      await page.evaluateOnNewDocument((refuseLock) => {
        window.asked = [];
        Element.prototype.requestFullscreen = function (options) {
          window.asked.push('fullscreen ' + JSON.stringify(options));
          return Promise.resolve(); // granted: the lock comes next
        };
        Object.defineProperty(ScreenOrientation.prototype, 'lock', { configurable: true, value: (o) => {
          window.asked.push('lock ' + o);
          return refuseLock ? Promise.reject(new DOMException('refused', 'NotSupportedError')) : Promise.resolve();
        } });
      }, true);
      await page.goto(server.url);
      await waitForFrames(page, 30);
      await gesture(page);
      const frames = await page.evaluate(() => Module.framesRun);
      await waitForFrames(page, frames + 10);
      await gesture(page); // only the first asks
      await waitForFrames(page, frames + 20);
      const asked = await page.evaluate(() => window.asked);
      assert.deepEqual(asked, asks ? ['fullscreen {"navigationUI":"hide"}', 'lock portrait'] : []);
      assert.deepEqual(page.lines.filter((l) => /pageerror|Uncaught|refused/i.test(l)), []);
      await page.context_.close();
    });
  }
});
