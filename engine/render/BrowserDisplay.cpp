/*
 * Picks at compile time between asking the page and returning fixed desktop answers.
 */
#include "engine/render/BrowserDisplay.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

// BrowserDisplay.js.
extern "C" int hoophop_SoftwareRendered();
#endif

namespace engine {

double BrowserDisplay::PixelRatio() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_device_pixel_ratio();
#else
    return 1.0;
#endif
}

bool BrowserDisplay::SoftwareRendered() {
#ifdef __EMSCRIPTEN__
    // Any non-zero int from the JavaScript side counts as true.
    return hoophop_SoftwareRendered() != 0;
#else
    return false;
#endif
}

} // namespace engine
