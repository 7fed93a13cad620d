#pragma once
// The game's one point of contact with advertising. No ad network is connected: what works is
// the rewarded video inside the editor, where the rewarded-video popup stands in for the video
// and the tester picks success (every waiting reward is paid once) or failure (they are dropped).
// On a device no video is ever available and a request is only logged. The interstitial entry
// points and the ad-network callbacks are where a network's events are to be connected.
//
// Authored fields:
//   adTime                interstitial interval, s (60)
//   loadingRewardedVideo  time left before a rewarded video counts as loaded, scaled s (3); runs
//                         down every frame without a floor and starts again after every paid reward
#include <string>

#include "engine/core/Callback.h"
#include "game/foundation/base/SceneSingleton.h"
#include "game/foundation/helpers/CallbackList.h"

namespace hoophop {

class AdManager : public SceneSingleton<AdManager> {
    HH_COMPONENT(AdManager)
public:
    static constexpr float REWARDED_VIDEO_LOADING_TIME = 3.0f;
    static constexpr float RETRY_DELAY = 3.0f;

    float adTime = 60.0f;
    float loadingRewardedVideo = REWARDED_VIDEO_LOADING_TIME;
    // The rewards waiting for the outcome of the current rewarded video.
    CallbackList<> RewardAction;

    // Only inside the editor, once the loading time has run out.
    bool HasRewardedVideo() const;
    void ShowRewardedVideo(engine::Callback<> a);
    void GetReward();
    void Fail();
    void InitializeRewardedAds() {}
    void LoadRewardedAd() {}

    void TryShowInterstitial() {}
    void InitializeInterstitialAds();
    void LoadInterstitial() { InitializeInterstitialAds(); }
    void InitializeBannerAds() {}

    void OnRewardedAdLoadedEvent(const std::string&) {}
    void OnRewardedAdFailedEvent(const std::string&, int) { Invoke("LoadRewardedAd", RETRY_DELAY); }
    void OnRewardedAdFailedToDisplayEvent(const std::string&, int) {}
    void OnRewardedAdDisplayedEvent(const std::string&) {}
    void OnRewardedAdClickedEvent(const std::string&) {}
    void OnRewardedAdDismissedEvent(const std::string&) {}
    void OnInterstitialLoadedEvent(const std::string&) {}
    void OnInterstitialFailedEvent(const std::string&, int) { Invoke("LoadInterstitial", RETRY_DELAY); }
    void InterstitialFailedToDisplayEvent(const std::string&, int) { InitializeInterstitialAds(); }
    void OnInterstitialDismissedEvent(const std::string&) { InitializeInterstitialAds(); }

    float CurrentAdTime() const { return _currentAdTime; }
    bool CanShowAd() const { return _canShowAd; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnStart() override { _currentAdTime = adTime; }
    void OnUpdate() override;

private:
    float _currentAdTime = 60.0f;
    bool _canShowAd = false;
};

} // namespace hoophop
