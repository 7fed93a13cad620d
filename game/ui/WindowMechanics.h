#pragma once
// What windows and popups share: showing fully opaque with the tweens restarted, and the
// fade-out on unscaled time that ends by switching the object off.
#include <vector>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop::WindowMechanics {

using Tweens = std::vector<engine::Handle<engine::TweenPlayer>>;

// Each tween player jumps to its start and plays forwards, in list order; empty entries are
// passed over.
void Play(Tweens& tweens);
// Every tween player on the object and below it that is active, in hierarchy order.
void CollectActive(engine::SceneObject& object, Tweens& tweens);
// One frame of the fade-out: alpha falls by hideSpeed per unscaled second; at or below 0 the
// object is switched off.
void FadeStep(engine::CanvasGroup& group, float hideSpeed, engine::SceneObject& object);
// Opaque, active, tweens restarted.
void ShowNow(engine::CanvasGroup& group, engine::SceneObject& object, Tweens& tweens);

} // namespace hoophop::WindowMechanics
