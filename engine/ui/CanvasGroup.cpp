#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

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
