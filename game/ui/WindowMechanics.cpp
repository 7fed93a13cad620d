/*
 * Holds the showing and fading steps as free functions that keep no state; the caller passes in
 * its group, object and tweens.
 */
#include "game/ui/WindowMechanics.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop::WindowMechanics {

void Play(Tweens& tweens) {
    for (auto& t : tweens) {
        if (!t) continue;
        t->SetTime(0.0f);
        t->Play();
    }
}

void CollectActive(engine::SceneObject& object, Tweens& tweens) {
    tweens.clear();
    for (auto* t : object.GetComponentsInChildren<engine::TweenPlayer>(false))
        if (t->Object().ActiveInHierarchy()) tweens.emplace_back(t);
}

void FadeStep(engine::CanvasGroup& group, float hideSpeed, engine::SceneObject& object) {
    // From alpha 1 at a hideSpeed of 10, a frame of 0.02 s leaves 0.8.
    group.SetAlpha(group.GetAlpha() - engine::Time::UnscaledDeltaTime() * hideSpeed);
    if (group.GetAlpha() <= 0.0f) object.SetActive(false);
}

void ShowNow(engine::CanvasGroup& group, engine::SceneObject& object, Tweens& tweens) {
    group.SetAlpha(1.0f);
    // The object is activated before its tweens are started.
    object.SetActive(true);
    Play(tweens);
}

} // namespace hoophop::WindowMechanics
