// The browser's persistent store for the page's files (linked in with --pre-js).
//
// The game keeps its preferences and event log as files, with the same rules as on the desktop
// (written at once through a temporary file and a rename; a corrupt file moved aside). In a page
// those files live in memory, so /store is an IndexedDB-backed folder: before the game starts,
// what the browser kept is loaded into it, and after every change the game makes there the
// folder is copied back (Module.persistStore, called from BrowserStorage.cpp). Copies never
// overlap: a change during a copy queues exactly one more copy, so the last change always lands.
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
Module.persistStore = function () {
  if (Module.storeBusy) { Module.storePending = true; return; }
  Module.storeBusy = true;
  FS.syncfs(false, function (err) {
    Module.storeBusy = false;
    if (err) console.error('hoophop: the browser store could not be written (' + err + ')');
    else Module.storeWrites++;
    if (Module.storePending) { Module.storePending = false; Module.persistStore(); }
  });
};
// Everything stored has reached the browser's store (the tests wait for this before a reload).
Module.storeSettled = function () { return !Module.storeBusy && !Module.storePending; };
