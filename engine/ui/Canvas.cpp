/*
 * Works out how many screen pixels a canvas unit takes and keeps each scene's list of enabled
 * canvases, which OnEnable and OnDisable maintain through the scene's services.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/ServiceTable.h"

namespace engine {

void Canvas::VisitFields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution, FieldInfo::Unit("canvas units"));
    v("matchWidthOrHeight", matchWidthOrHeight, {0, 1});
    v("screenMatchMode", screenMatchMode, FieldInfo::Named(SCREEN_MATCH_MODES));
    v("sortingOrder", sortingOrder, {-MAX_COUNT, MAX_COUNT});
}

const std::vector<Canvas*>& Canvas::EnabledIn(const Scene& scene) {
    return scene.Services().Get<Canvas, std::vector<Canvas*>>();
}
void Canvas::OnEnable() { ServiceTable::Of(*this).Get<Canvas, std::vector<Canvas*>>().push_back(this); }
void Canvas::OnDisable() { std::erase(ServiceTable::Of(*this).Get<Canvas, std::vector<Canvas*>>(), this); }

float Canvas::ScaleFor(glm::vec2 reference, float match, glm::vec2 screen, int mode) {
    // Written as a negated test so that NaN sizes also end up here, before any division or
    // logarithm.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    glm::vec2 ratio = screen / reference;
    if (mode == EXPAND) return std::min(ratio.x, ratio.y);
    if (mode == SHRINK) return std::max(ratio.x, ratio.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    // For a 540x960 reference on a 1080x960 screen the logarithms are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

} // namespace engine
