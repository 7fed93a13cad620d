#pragma once
// What a page knows of the screen it draws on (BrowserDisplay.js, linked in as a JavaScript
// library, answers in the page; the desktop has no page and gets the plain answers).
//
// Where WebGL is drawn by software (no GPU, or one the browser will not use), the browser also
// composites on the CPU: every frame the whole canvas is drawn by the CPU and then read back for
// the compositor, at about 20 ns a pixel of CPU time in all. A phone's canvas at a pixel ratio of
// 3 is then too slow to play, and drawing the 3D scene smaller does not help, because scaling it
// up is a whole-canvas pass of its own. So there the canvas has at most two pixels a CSS pixel
// (text stays as sharp as on a two-ratio phone) and the scene is drawn at the canvas's own size.
namespace engine {

class BrowserDisplay {
public:
    // The canvas's pixels a CSS pixel: the device's, at most two where WebGL is drawn by software.
    // SDL sizes the canvas by the same answer. 1 on the desktop.
    static double PixelRatio();
    // Whether the page's WebGL is drawn by software. False on the desktop.
    static bool SoftwareRendered();
};

} // namespace engine
