#pragma once
// Opacity and pointer blocking for a piece of interface and everything below it. An alpha-0
// group still blocks and takes the pointer unless blocksRaycasts is off.
#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component, public AlphaTarget {
    HH_COMPONENT(CanvasGroup)
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void VisitFields(FieldVisitor& v) override {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

} // namespace engine
