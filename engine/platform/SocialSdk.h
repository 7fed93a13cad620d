#pragma once
// The social SDK: initialised once at start-up (the completion callback says when it is ready;
// the hide callback tells the game when the SDK's own UI covers or uncovers it), then told about
// app activation, the tracking choice, and app events such as a level reached.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    // A new hide callback in place of the one Init was given: the game's side of it may be made
    // again (a new scene in the same process) while the SDK stays initialised.
    virtual void SetHideCallback(std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const nlohmann::json& parameters) = 0;
};

} // namespace engine
