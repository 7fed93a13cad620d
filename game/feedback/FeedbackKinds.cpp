/*
 * Passes the module's component classes to the type registry it is given, one Register call for
 * each class and nothing else.
 */
#include "game/feedback/FeedbackKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/CameraShakeReceiver.h"
#include "game/feedback/CameraShakeUI.h"
#include "game/feedback/CoinFeedback.h"
#include "game/feedback/CoinManager.h"
#include "game/feedback/CoinWidget.h"
#include "game/feedback/EffectsController.h"
#include "game/feedback/FeedbackEvents.h"
#include "game/feedback/MissFeedback.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/SoundPitchUpdator.h"
#include "game/feedback/TextManager.h"
#include "game/feedback/TextPool.h"
#include "game/feedback/TextPrefab.h"
#include "game/feedback/TimeManager.h"
#include "game/feedback/TrainCamera.h"
#include "game/feedback/VibrationManager.h"

namespace hoophop {

// A new component needs both its include above and a Register line here: the include alone
// compiles, yet this function would leave the kind out of the registry. The full headers are
// needed because Register takes the class itself as its template argument. The registry is
// borrowed for the call and no reference to it is kept.
void RegisterFeedbackKinds(engine::TypeRegistry& registry) {
    registry.Register<VibrationManager>();
    registry.Register<SoundManager>();
    registry.Register<SoundPitchUpdator>();
    registry.Register<TimeManager>();
    registry.Register<CameraShake>();
    registry.Register<CameraShakeUI>();
    registry.Register<CameraShakeReceiver>();
    registry.Register<TrainCamera>();
    registry.Register<EffectsController>();
    registry.Register<TextManager>();
    registry.Register<TextPool>();
    registry.Register<TextPrefab>();
    registry.Register<FeedbackEvents>();
    registry.Register<MissFeedback>();
    registry.Register<CoinManager>();
    registry.Register<CoinWidget>();
    registry.Register<CoinFeedback>();
}

} // namespace hoophop
