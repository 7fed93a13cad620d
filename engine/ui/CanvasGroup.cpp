#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

GroupEffect CanvasGroup::Apply(const GroupEffect& above) const {
    if (_ignoreParentGroups) return {_alpha, _interactable, _blocksRaycasts};
    return {above.alpha * _alpha, above.interactable && _interactable, above.blocksRaycasts && _blocksRaycasts};
}

GroupEffect CanvasGroup::EffectAt(const SceneObject& object) {
    // Collected bottom-up, applied top-down, so a group that ignores its parents cuts the chain
    // exactly where the layout pass (which walks down) would.
    std::vector<const CanvasGroup*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto groups = o->GetComponents<CanvasGroup>();
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if ((*it)->Enabled()) chain.push_back(*it);
    }
    GroupEffect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = (*it)->Apply(effect);
    return effect;
}

} // namespace engine
