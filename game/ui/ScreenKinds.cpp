/*
 * Hands the engine's type registry one entry for each component type listed below. The registry is
 * passed in by the caller and nothing is kept here, so the function holds no state of its own.
 * Each type is named as a template argument, which is why the headers of all of them are included.
 */
#include "game/ui/ScreenKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/AdManager.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/ChaserGuide.h"
#include "game/ui/EnableCalls.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/InGameUIChecker.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PauseController.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyLink.h"
#include "game/ui/RewardVideoButton.h"
#include "game/ui/RewardedVideoPopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/SwipeDetector.h"
#include "game/ui/SwipeLogger.h"
#include "game/ui/TMPColorAnimation.h"
#include "game/ui/TutorialGuide.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialMovement.h"
#include "game/ui/URLButton.h"
#include "game/ui/UiPopup.h"
#include "game/ui/UpdateUIPosition.h"
#include "game/ui/VictoryRewardOffer.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

// A new component that content should be able to name needs its header above and a line here.
// Helpers such as ShowSwitch and enums such as SwipeDirection are not components and have no
// entry.
void RegisterScreenKinds(engine::TypeRegistry& registry) {
    registry.Register<PlaytimeController>();
    registry.Register<MenuScreen>();
    registry.Register<InGameScreen>();
    registry.Register<InGameUIChecker>();
    registry.Register<VictoryScreen>();
    registry.Register<FailedScreen>();
    // The base popup has its own entry beside SettingsPopup and RewardedVideoPopup, which derive
    // from it, so content can use a plain popup as well.
    registry.Register<UiPopup>();
    registry.Register<PopupManager>();
    registry.Register<SettingsPopup>();
    registry.Register<SettingsWidget>();
    registry.Register<RewardedVideoPopup>();
    registry.Register<AlertPopup>();
    registry.Register<RewardVideoButton>();
    registry.Register<VictoryRewardOffer>();
    registry.Register<EnableCalls>();
    registry.Register<TutorialHand>();
    registry.Register<TutorialMovement>();
    registry.Register<TutorialGuide>();
    registry.Register<ChaserGuide>();
    registry.Register<SwipeDetector>();
    registry.Register<SwipeLogger>();
    registry.Register<UpdateUIPosition>();
    registry.Register<TMPColorAnimation>();
    registry.Register<URLButton>();
    registry.Register<PrivacyLink>();
    registry.Register<AdManager>();
    registry.Register<PauseController>();
}

} // namespace hoophop
