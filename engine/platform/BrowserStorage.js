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
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/store';
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('store');
  FS.syncfs(true, function (err) {
    if (err) console.error('hoophop: the browser store could not be read (' + err + '); starting with none');
    Module.storeReady = true;
    removeRunDependency('store');
  });
});

Module.storeWrites = 0;      // copies to the browser store finished
Module.storeBusy = false;
Module.storePending = false;
// A change is copied a moment after it was made, so the few writes of one moment (a level's
// counter and its coins) go in one copy. Hiding or leaving the page copies at once: a phone may
// stop a hidden page without another word.
Module.storeDelayMs = 400;
Module.storeTimer = null;
Module.persistStore = function () {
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
