#pragma once
// Opacity and pointer blocking for a piece of interface and everything below it. An alpha-0
// group still blocks and takes the pointer unless blocksRaycasts is off.
//
// Authored fields:
//   alpha               opacity of everything below, multiplied into the groups above
//   interactable        false disables every button below
//   blocksRaycasts      false lets the pointer pass through everything below to what lies under
//   ignoreParentGroups  the groups above this one have no say below it
#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// What the groups on the way down from the canvas make of one object.
struct GroupEffect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component, public AlphaTarget {
    HH_COMPONENT(CanvasGroup)
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // This group's say on top of what the groups above it decided.
    GroupEffect Apply(const GroupEffect& above) const;
    // The combined effect of every enabled group on the object and its ancestors.
    static GroupEffect EffectAt(const SceneObject& object);

    void VisitFields(FieldVisitor& v) override {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

} // namespace engine
