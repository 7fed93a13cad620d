// Loads the game behind the loading screen, registers the service worker, and offers a restart
// when a new build is ready.
//
// The build's table (<script id="hoophop-build">, written by web/package_page.py) names the
// game's three files under their hashed names with their sizes. All three are fetched here at
// once, so the bar runs over every byte (the sizes are the files' own, counted as they arrive:
// a compressed response's length would be another unit). The runtime then gets them from
// memory: the wasm as Module.wasmBinary, the data package through Module.getPreloadedPackage,
// the script from a blob, so nothing is fetched twice. The loading screen stays until the
// game's first frame: never a black page in between.
'use strict';
(function () {
  const build = JSON.parse(document.getElementById('hoophop-build').textContent);
  const screen = document.getElementById('loading');
  const track = document.getElementById('loading-track');
  const bar = document.getElementById('loading-bar');
  const label = document.getElementById('loading-label');
  const roles = ['js', 'wasm', 'data'];
  const total = roles.reduce((sum, role) => sum + build.bytes[role], 0);
  const arrived = { js: 0, wasm: 0, data: 0 };

  function showProgress() {
    const got = roles.reduce((sum, role) => sum + arrived[role], 0);
    const share = Math.min(1, got / total);
    bar.style.transform = `scaleX(${share})`;
    track.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    label.textContent = `Loading… ${(got / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB`;
  }

  async function download(role) {
    const name = build.files[role];
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name} answered ${response.status}`);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      arrived[role] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      arrived[role] += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(arrived[role]);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes.buffer;
  }

  function whenFirstFrame(then) {
    (function poll() {
      if (Module.framesRun >= 1) then(); else requestAnimationFrame(poll);
    })();
  }

  // A build that is ready waits for the player: the game in memory stays as it is until they
  // choose to restart, which hands over to the new worker and reloads.
  function offerUpdate(worker) {
    if (document.getElementById('update')) return;
    const note = document.createElement('div');
    note.id = 'update';
    note.setAttribute('role', 'status');
    note.textContent = 'A new version is ready. ';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Restart';
    button.addEventListener('click', () => {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      worker.postMessage({ type: 'hoophop-activate' });
    });
    note.appendChild(button);
    document.body.appendChild(note);
  }

  async function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    try {
      const registration = await navigator.serviceWorker.register('sw.js', { scope: './' });
      const watch = (worker) => {
        // With no controller this is the first install, not an update.
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
      };
      if (registration.waiting) watch(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (worker) worker.addEventListener('statechange', () => watch(worker));
      });
      Module.serviceWorker = registration;
    } catch (err) {
      console.warn('hoophop: no offline play (' + err.message + ')');
    }
  }

  // The game's scripts say here why it has not started yet (the game open in another tab).
  Module.setLoadingText = (text) => { label.textContent = text; };

  showProgress();
  Promise.all(roles.map(download)).then(([js, wasm, data]) => {
    label.textContent = 'Starting…';
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => { const bytes = data; data = null; return bytes; };
    const names = { 'hoophop.wasm': build.files.wasm, 'hoophop.data': build.files.data };
    Module.locateFile = (path) => names[path] || path;
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([js], { type: 'text/javascript' }));
    document.body.appendChild(script);
    whenFirstFrame(() => { screen.hidden = true; });
    // After the downloads: the worker's copies then come from the browser's cache, not the
    // network a second time.
    registerWorker();
  }, (err) => {
    label.textContent = 'The game could not be loaded (' + err.message + '). Check the connection and reload.';
    screen.classList.add('failed');
  });
})();
