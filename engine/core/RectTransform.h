#pragma once
// The placement of a piece of interface inside its parent's rectangle: anchors (fractions of
// the parent), pivot, anchored position and size delta, in canvas units.
//   rect.min = parent.min + parent.size * anchorMin + anchoredPosition - sizeDelta * pivot
//   rect.max = parent.min + parent.size * anchorMax + anchoredPosition + sizeDelta * (1 - pivot)
// The values are set through the setters so the layout hears of every change (and of nothing
// else): a setter given the value already there changes nothing.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/InterfaceChanges.h"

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
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const glm::vec2& v) { Set(_anchorMin, v); }
    void SetAnchorMax(const glm::vec2& v) { Set(_anchorMax, v); }
    // Both anchors at once.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        Set(_anchorMin, min);
        Set(_anchorMax, max);
    }
    void SetPivot(const glm::vec2& v) { Set(_pivot, v); }
    void SetAnchoredPosition(const glm::vec2& v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(const glm::vec2& v) { Set(_sizeDelta, v); }

    // The stamp of the last change (InterfaceChanges).
    uint64_t ChangedAt() const { return _changedAt; }

    CanvasRect Resolve(const CanvasRect& parent) const {
        glm::vec2 aMin = parent.min + parent.Size() * _anchorMin;
        glm::vec2 aMax = parent.min + parent.Size() * _anchorMax;
        return {aMin + _anchoredPosition - _sizeDelta * _pivot,
                aMax + _anchoredPosition + _sizeDelta * (1.0f - _pivot)};
    }

    void VisitFields(FieldVisitor& v) override;

private:
    void Set(glm::vec2& field, const glm::vec2& v) {
        if (field == v) return;
        field = v;
        _changedAt = InterfaceChanges::ValueChanged();
    }

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    uint64_t _changedAt = InterfaceChanges::ValueChanged();
};

} // namespace engine
