// The page's service worker: keeps one build's files so the game plays without a network.
//
// BUILD (written above this by the build) holds the build's version and every file the page
// needs. Installing fetches them all into a cache named after that version; a new build is a
// new worker, so it fills a cache of its own beside the old one while the old build keeps
// playing, and it waits: the page offers a restart (loader.js), and only then does the new
// worker take over and drop the old caches. A running game never gets a file of another build.
'use strict';
const PREFIX = 'hoophop-';
const CACHE = PREFIX + BUILD.version;
// Hashed names never change their bytes, so the browser's cache may answer for them; the fixed
// names must come from the server as they are now.
const HASHED = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/;

async function keep(cache, name) {
  // The page is asked for at the scope's own address, as the visit did: the browser then only
  // revalidates the copy it has.
  const url = name === 'index.html' ? self.registration.scope : name;
  const response = await fetch(new Request(url, { cache: HASHED.test(name) ? 'default' : 'no-cache' }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  // A page published after this worker was would name files this cache does not hold.
  if (name === 'index.html' && !(await response.clone().text()).includes(`"version":"${BUILD.version}"`)) {
    throw new Error('index.html belongs to another build');
  }
  await cache.put(name, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(BUILD.precache.map((name) => keep(cache, name)));
    } catch (err) {
      // Half a build is no build: the next visit tries again from nothing.
      await caches.delete(CACHE);
      throw err;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'hoophop-activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const page = request.mode === 'navigate' &&
    (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page with any query (?autoplay=3 and the like) is this build's page.
    const hit = page ? await cache.match('index.html') : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
