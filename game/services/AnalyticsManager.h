#pragma once
// Reports each level's start, completion and failure as progression events; a completion is
// also reported to the social SDK first, with the level counter read at that moment.
#include "game/foundation/base/Manager.h"

namespace hoophop {

class AnalyticsManager : public Manager<AnalyticsManager> {
    HH_COMPONENT(AnalyticsManager)
public:
    void RegisterStart(int level);
    void RegisterFail(int level);
    void RegisterCompletion(int level);
};

} // namespace hoophop
