// The browser's persistent store for the page's files (linked in with --pre-js).
//
// The game keeps its preferences as a file, with the same rules as on the desktop (written at
// once through a temporary file and a rename; a corrupt file moved aside). In a page files live
// in memory, so /store is an IndexedDB-backed folder: before the game starts, what the browser
// kept is loaded into it, and after the game changed its save there the folder is copied back
// (Module.persistStore, called from BrowserStorage.cpp; the copy takes only the files that
// changed). Copies never overlap: a change during a copy queues exactly one more copy, so the
// last change always lands. The event log is not kept here: it goes to the console.
// XDG_DATA_HOME points the game's default save path into it.
//
// One page at a time owns the store. Every tab of the game shares one IndexedDB database, and a
// copy makes the browser's side equal to the page's memory: a second tab would write its older
// level over the first's newer one, or delete a file the first made after it loaded. So a page
// that plays on the player's store holds a Web Lock on it for as long as it lives, taken before
// the store is read; a second tab says the game is open elsewhere and starts, reading the store
// afresh, once the first is closed (the browser drops a closed page's locks). A page on a
// throwaway save (the bot, an input script, a counted run; index.html sets
// Module.playerStore = false) reads the store but never copies to it, so it needs no lock.
var STORE_LOCK = 'hoophop-store';
// What earlier builds kept in the store and nothing reads any more: the event log was copied to
// the browser's storage with every save until the console took it over.
var STORE_LEFTOVERS = ['/store/hoophop/events.jsonl'];
Module.storeOwned = false;   // this page holds the store and copies its changes back
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/store';
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('store');
  var load = function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('hoophop: the browser store could not be read (' + err + '); starting with none');
      Module.storeReady = true;
      if (Module.storeOwned) removeLeftovers();
      removeRunDependency('store');
    });
  };
  if (Module.playerStore === false) { load(); return; }
  var locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (!locks) {
    // Web Locks need a secure context (https or this machine); without them the page plays as
    // before, unguarded against a second tab.
    console.warn('hoophop: no Web Locks here; a second tab of the game could overwrite this one\'s save');
    Module.storeOwned = true;
    load();
    return;
  }
  // The lock's callback holds it until the page goes: its promise never settles.
  var hold = function (lock) {
    if (!lock) return null;
    Module.storeOwned = true;
    Module.storeWaiting = false;
    if (Module.setLoadingText) Module.setLoadingText('Starting…');
    load();
    return new Promise(function () {});
  };
  locks.request(STORE_LOCK, { ifAvailable: true }, function (lock) {
    if (lock) return hold(lock);
    Module.storeWaiting = true;
    var text = 'Hoop Hop is already open in another tab or window. It starts here when that one is closed.';
    console.log('hoophop: ' + text);
    if (Module.setLoadingText) Module.setLoadingText(text);
    locks.request(STORE_LOCK, hold);
    return null;
  });
});

function removeLeftovers() {
  var removed = STORE_LEFTOVERS.filter(function (path) {
    try { FS.unlink(path); return true; } catch (e) { return false; }
  });
  if (removed.length === 0) return;
  console.log('hoophop: removed what earlier builds left in the store: ' + removed.join(', '));
  Module.flushStore();
}

Module.storeWrites = 0;      // copies to the browser store finished
Module.storeBusy = false;
Module.storePending = false;
// A change is copied a moment after it was made, so the few writes of one moment (a level's
// counter and its coins) go in one copy. Hiding or leaving the page copies at once: a phone may
// stop a hidden page without another word.
Module.storeDelayMs = 400;
Module.storeTimer = null;
Module.persistStore = function () {
  if (!Module.storeOwned) return;
  if (Module.storeTimer === null) Module.storeTimer = setTimeout(Module.flushStore, Module.storeDelayMs);
};
Module.flushStore = function () {
  if (Module.storeTimer !== null) { clearTimeout(Module.storeTimer); Module.storeTimer = null; }
  if (Module.storeBusy) { Module.storePending = true; return; }
  Module.storeBusy = true;
  FS.syncfs(false, function (err) {
    Module.storeBusy = false;
    if (err) console.error('hoophop: the browser store could not be written (' + err + ')');
    else Module.storeWrites++;
    if (Module.storePending) { Module.storePending = false; Module.flushStore(); }
  });
};
// Everything stored has reached the browser's store (the tests wait for this before a reload).
Module.storeSettled = function () { return Module.storeTimer === null && !Module.storeBusy && !Module.storePending; };
if (typeof document !== 'undefined') {
  var flushWaiting = function () { if (Module.storeTimer !== null) Module.flushStore(); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flushWaiting();
  });
  window.addEventListener('pagehide', flushWaiting);
}
