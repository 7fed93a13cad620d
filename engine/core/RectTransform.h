#pragma once
// The placement of a piece of interface inside its parent's rectangle: anchors (fractions of
// the parent), pivot, anchored position and size delta, in canvas units.
//   rect.min = parent.min + parent.size * anchorMin + anchoredPosition - sizeDelta * pivot
//   rect.max = parent.min + parent.size * anchorMax + anchoredPosition + sizeDelta * (1 - pivot)
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct CanvasRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class RectTransform : public Component {
    HH_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    CanvasRect Resolve(const CanvasRect& parent) const {
        glm::vec2 aMin = parent.min + parent.Size() * anchorMin;
        glm::vec2 aMax = parent.min + parent.Size() * anchorMax;
        return {aMin + anchoredPosition - sizeDelta * pivot, aMax + anchoredPosition + sizeDelta * (1.0f - pivot)};
    }

    void VisitFields(FieldVisitor& v) override {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }
};

} // namespace engine
