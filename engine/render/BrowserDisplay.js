// The page's answers for BrowserDisplay (linked in with --js-library). It stands in for
// Emscripten's own emscripten_get_device_pixel_ratio, which SDL sizes the canvas by (at the start
// and on every resize), so the canvas, SDL's drawable size and the game agree on one ratio.
//
// Whether WebGL is drawn by software is asked once, of a small context of its own, by the name of
// the renderer behind it: SwiftShader (Chrome's), llvmpipe or softpipe (Mesa's), Microsoft's
// Basic Render Driver, or one that calls itself software. The canvas's 'webgl2' context is not
// made yet when SDL first asks for the ratio, and a context cannot be asked before it is made.
mergeInto(LibraryManager.library, {
  $BrowserDisplay: {
    MAX_SOFTWARE_PIXEL_RATIO: 2,
    // As text: Emscripten copies a library's objects into the page as JSON, which has no regex.
    SOFTWARE_RENDERERS: 'SwiftShader|llvmpipe|softpipe|Basic Render|Software',
    software: null,
    isSoftware: function () {
      if (BrowserDisplay.software === null) {
        BrowserDisplay.software = false;
        try {
          var gl = document.createElement('canvas').getContext('webgl2');
          if (gl) {
            var info = gl.getExtension('WEBGL_debug_renderer_info');
            var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            BrowserDisplay.software = new RegExp(BrowserDisplay.SOFTWARE_RENDERERS, 'i').test(name);
            var lose = gl.getExtension('WEBGL_lose_context');
            if (lose) lose.loseContext();
          }
        } catch (e) { /* no answer: a GPU is assumed, as before */ }
        Module.softwareRendered = BrowserDisplay.software;
        if (BrowserDisplay.software) {
          console.log('hoophop: WebGL is drawn by software here; the canvas keeps at most ' +
            BrowserDisplay.MAX_SOFTWARE_PIXEL_RATIO + ' pixels a CSS pixel');
        }
      }
      return BrowserDisplay.software;
    },
  },
  emscripten_get_device_pixel_ratio__deps: ['$BrowserDisplay'],
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return BrowserDisplay.isSoftware() ? Math.min(ratio, BrowserDisplay.MAX_SOFTWARE_PIXEL_RATIO) : ratio;
  },
  hoophop_SoftwareRendered__deps: ['$BrowserDisplay'],
  hoophop_SoftwareRendered__sig: 'i',
  hoophop_SoftwareRendered: function () { return BrowserDisplay.isSoftware() ? 1 : 0; },
});
