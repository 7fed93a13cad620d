#include "game/ui/AdManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardedVideoPopup.h"

namespace hoophop {

bool AdManager::HasRewardedVideo() const { return engine::Platform::App().IsEditor() && loadingRewardedVideo <= 0.0f; }

void AdManager::ShowRewardedVideo(engine::Callback<> a) {
    engine::Log::Info("ShowRewardedVideo");
    if (!engine::Platform::App().IsEditor()) return;
    engine::Log::Info("TestingPopup with function " + a.Text());
    // Without the stand-in popup nothing could ever pay or drop the reward, and an empty entry
    // would hold the popup queue for good: fail before anything is registered or queued.
    UiPopup* popup = RewardedVideoPopup::instance.Get();
    if (!popup) throw engine::MissingReference("there is no RewardedVideoPopup in the scene");
    PopupManager& popups = *PopupManager::instance;
    RewardAction.Register(std::move(a));
    popups.AddPopupToQueue(popup);
}

void AdManager::GetReward() {
    loadingRewardedVideo = REWARDED_VIDEO_LOADING_TIME;
    RewardAction.Call();
    RewardAction.UnregisterAll();
}

void AdManager::Fail() { RewardAction.UnregisterAll(); }

void AdManager::InitializeInterstitialAds() {
    _canShowAd = false;
    _currentAdTime = adTime;
}

void AdManager::OnUpdate() {
    loadingRewardedVideo -= engine::Time::DeltaTime();
    // Nothing reads the interstitial countdown yet; the frame keeps it parked at 1.
    _currentAdTime = 1.0f;
}

void AdManager::VisitFields(engine::FieldVisitor& v) {
    v("adTime", adTime, {0, engine::MAX_SECONDS});
    v("loadingRewardedVideo", loadingRewardedVideo, {0, engine::MAX_SECONDS});
}

void AdManager::DescribeOperations(engine::OperationTable& t) {
    t.Add("GetReward", [this] { GetReward(); });
    t.Add("Fail", [this] { Fail(); });
    t.Add("InitializeRewardedAds", [this] { InitializeRewardedAds(); });
    t.Add("LoadRewardedAd", [this] { LoadRewardedAd(); });
    t.Add("TryShowInterstitial", [this] { TryShowInterstitial(); });
    t.Add("InitializeInterstitialAds", [this] { InitializeInterstitialAds(); });
    t.Add("LoadInterstitial", [this] { LoadInterstitial(); });
    t.Add("InitializeBannerAds", [this] { InitializeBannerAds(); });
}

} // namespace hoophop
