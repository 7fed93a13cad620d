// Where a named piece of interface is on the screen (linked in with --pre-js), from the running
// layout (LayoutReport.cpp): Module.screenRectOf('Game/Canvas/...') gives its rectangle in the
// game's screen pixels from the bottom-left (screen: [minX, minY, maxX, maxY], what an input
// script taps) and in the page's CSS pixels from the top-left (left, top, width, height, what a
// finger taps); null when there is no such object. For tests and a person at the console.
Module.screenRectOf = function (path) {
  var text = ccall('hoophop_ScreenRect', 'string', ['string'], [String(path)]);
  if (!text) return null;
  var screen = text.split(' ').map(Number);
  var canvas = Module.canvas;
  var sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
  return { screen: screen, left: screen[0] * sx, top: (canvas.height - screen[3]) * sy,
           width: (screen[2] - screen[0]) * sx, height: (screen[3] - screen[1]) * sy };
};
