#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v("alpha", _alpha, {0, 1});
    v("interactable", _interactable);
    v("blocksRaycasts", _blocksRaycasts);
    v("ignoreParentGroups", _ignoreParentGroups);
    // The visitor may have written any of them (loading, setting a field by name).
    _changedAt = InterfaceChanges::ValueChanged();
}

GroupEffect CanvasGroup::Apply(const GroupEffect& above) const {
    if (_ignoreParentGroups) return {_alpha, _interactable, _blocksRaycasts};
    return {above.alpha * _alpha, above.interactable && _interactable, above.blocksRaycasts && _blocksRaycasts};
}

GroupEffect CanvasGroup::EffectAt(const SceneObject& object) {
    // Applied from the top down, each object's groups in order, so a group that ignores its
    // parents cuts the chain exactly where the layout pass (which walks down) would. Nothing is
    // gathered on the way: buttons ask this every frame.
    GroupEffect effect = object.Parent() ? EffectAt(*object.Parent()) : GroupEffect{};
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
        if (g.Enabled()) effect = g.Apply(effect);
    });
    return effect;
}

} // namespace engine
