// Sound in a page starts only after the player touched it (linked in with --pre-js). Browsers
// create audio contexts suspended until a gesture, and only some events count as one: a finger
// lifted (touchend, pointerup), a click, a key. The game's first tap on the menu is that
// gesture; every context the page made (OpenAL's among them) is resumed on it, and on any later
// gesture while one is still suspended (a phone may suspend it again when the page was hidden).
// A hidden page makes no sound: its contexts are suspended when it is hidden (the game pauses
// then, too) and resume with play, on the tap that brings the game back.
(function () {
  var Original = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Original) return;
  var contexts = [];
  function Tracked(options) {
    var context = options === undefined ? new Original() : new Original(options);
    contexts.push(context);
    return context;
  }
  Tracked.prototype = Original.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  Module.audioContexts = contexts;
  function resume() {
    contexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState !== 'hidden') return;
    contexts.forEach(function (context) {
      if (context.state === 'running') context.suspend().catch(function () {});
    });
  });
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, { capture: true, passive: true });
  });
})();
