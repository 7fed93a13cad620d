// On a phone the game takes the whole screen, upright (linked in with --pre-js). Browsers allow
// fullscreen and an orientation lock only from a gesture, so the first tap of a finger asks for
// both (the lock needs fullscreen first); a browser that refuses either, or has neither, is left
// as it is, without a word. A mouse's click asks for nothing: a desktop keeps its window (F11
// is there). Installed on a home screen the manifest does this, and nothing is asked.
(function () {
  if (typeof document === 'undefined') return;
  var quiet = function () {};
  function installed() {
    return ['fullscreen', 'standalone'].some(function (mode) {
      return window.matchMedia && window.matchMedia('(display-mode: ' + mode + ')').matches;
    }) || navigator.standalone === true;
  }
  function lockPortrait() {
    try {
      if (screen.orientation && typeof screen.orientation.lock === 'function')
        Promise.resolve(screen.orientation.lock('portrait')).catch(quiet);
    } catch (e) {}
  }
  function firstTap(event) {
    if (event.type === 'pointerup' && event.pointerType !== 'touch') return;
    document.removeEventListener('pointerup', firstTap, true);
    document.removeEventListener('touchend', firstTap, true);
    Module.phoneScreenAsked = true;
    if (installed() || document.fullscreenElement) return;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) { lockPortrait(); return; }
    try {
      Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(lockPortrait, quiet);
    } catch (e) {}
  }
  document.addEventListener('pointerup', firstTap, true);
  document.addEventListener('touchend', firstTap, true);
})();
