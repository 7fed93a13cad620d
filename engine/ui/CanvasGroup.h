#pragma once
// Opacity and pointer blocking for a piece of interface and everything below it. An alpha-0
// group still blocks and takes the pointer unless blocksRaycasts is off.
//
// Authored fields:
//   alpha               opacity of everything below, multiplied into the groups above
//   interactable        false disables every button below
//   blocksRaycasts      false lets the pointer pass through everything below to what lies under
//   ignoreParentGroups  the groups above this one have no say below it
#include <cstdint>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"
#include "engine/core/InterfaceChanges.h"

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
    // Set through the setters so the layout hears of every change; the same value again
    // changes nothing.
    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float a) override { Set(_alpha, a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { Set(_interactable, on); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { Set(_blocksRaycasts, on); }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { Set(_ignoreParentGroups, on); }

    // The stamp of the last change (InterfaceChanges).
    uint64_t ChangedAt() const { return _changedAt; }

    // This group's say on top of what the groups above it decided.
    GroupEffect Apply(const GroupEffect& above) const;
    // The combined effect of every enabled group on the object and its ancestors.
    static GroupEffect EffectAt(const SceneObject& object);

    void VisitFields(FieldVisitor& v) override;

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        _changedAt = InterfaceChanges::ValueChanged();
    }

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    uint64_t _changedAt = InterfaceChanges::ValueChanged();
};

} // namespace engine
