// The screen's safe area for the game's corner widgets (linked in with --pre-js). The browser
// tells a page where a notch, rounded corners or a home indicator cover the screen only through
// CSS (env(safe-area-inset-*), with viewport-fit=cover), so a hidden probe element takes them as
// its padding and its computed style is read back in CSS pixels. The game hears of each change
// (SdlInput turns them into drawable pixels): rotation and resizes, and any other change of
// the padding, which changes the probe's size. A desktop browser reports zeros: no safe area.
(function () {
  if (typeof document === 'undefined') return;
  var probe = null;
  var last = null;
  function read() {
    var style = getComputedStyle(probe);
    var px = function (v) { var n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    return { left: px(style.paddingLeft), bottom: px(style.paddingBottom), right: px(style.paddingRight),
             top: px(style.paddingTop) };
  }
  function report() {
    if (!probe || !Module._hoophop_SetSafeInsets) return;
    var insets = read();
    if (last && last.left === insets.left && last.bottom === insets.bottom && last.right === insets.right &&
        last.top === insets.top) return;
    last = insets;
    Module.safeInsets = insets;
    Module._hoophop_SetSafeInsets(insets.left, insets.bottom, insets.right, insets.top);
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
      'env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
    report();
    if (typeof ResizeObserver === 'function') new ResizeObserver(report).observe(probe, { box: 'border-box' });
    window.addEventListener('resize', report);
    window.addEventListener('orientationchange', report);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', report);
  });
})();
