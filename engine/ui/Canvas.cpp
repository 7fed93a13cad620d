/*
 * Works out how many screen pixels one canvas unit takes from the screen and reference sizes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFor(glm::vec2 reference, float match, glm::vec2 screen, int mode) {
    // Negated so that a NaN size also ends here.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    glm::vec2 ratio = screen / reference;
    if (mode == EXPAND) return std::min(ratio.x, ratio.y);
    if (mode == SHRINK) return std::max(ratio.x, ratio.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Reference 540x960 on a 1080x960 screen at match 0.5: the logs 1 and 0 blend to 0.5, a scale
    // of about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

} // namespace engine
