#pragma once
// Desktop social SDK: each call is one event-log line.
//   Init          {"event":"init","ok":true,"sdk":"social"}    (ok false when built with failInit)
//   ActivateApp   {"event":"activate_app","sdk":"social"}
//   tracking      {"enabled":true,"event":"advertiser_tracking","sdk":"social"}
//   LogAppEvent   {"event":<name>,"params":<parameters>,"sdk":"social"}
//                 plus "value" when a value to sum is given
// Init calls the completion callback at once, as a ready SDK would; failInit stands for an SDK
// that answers but never becomes ready, so the game's not-initialised path can be exercised.
// Events are recorded whether or not the SDK is initialised: the log shows what the game sent.
#include <utility>

#include "engine/platform/EventLog.h"
#include "engine/platform/SocialSdk.h"

namespace engine {

class EventLogSocial : public SocialSdk {
public:
    explicit EventLogSocial(EventLog& log, bool failInit = false) : _log(log), _failInit(failInit) {}

    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
    void SetHideCallback(std::function<void(bool isGameShown)> onHideGame) override { _onHide = std::move(onHideGame); }
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     const nlohmann::json& parameters) override;

    // What the SDK's own UI would do when it covers (false) or uncovers (true) the game.
    // Nothing happens before Init has handed over a hide callback.
    void SimulateHidden(bool isGameShown);

private:
    EventLog& _log;
    bool _failInit;
    bool _initialized = false;
    std::function<void(bool)> _onHide;
};

} // namespace engine
