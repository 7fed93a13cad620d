#pragma once
// The social reporter: starts the social SDK, reports the app's activation, pauses the game
// while the SDK covers it, and sends the level-achieved event of each completion.
#include "game/foundation/base/Manager.h"

namespace hoophop {

class FacebookManager : public Manager<FacebookManager> {
    HH_COMPONENT(FacebookManager)
public:
    static constexpr const char* LEVEL_ACHIEVED = "fb_mobile_level_achieved";
    static constexpr const char* LEVEL_PARAMETER = "fb_level";

    void InitCallback();
    void OnHideGame(bool isGameShown);
    void RegisterCompletion(int level);

protected:
    void OnCreate() override;
};

} // namespace hoophop
