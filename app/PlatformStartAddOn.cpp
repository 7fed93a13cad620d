/*
 * Asks the game to start the run on the chosen platform; a refusal is only logged, and the run
 * goes on.
 */
#include "app/PlatformStartAddOn.h"

#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"

namespace hoophop {

// Dereferences session.content, so LoadContent must have run first.
void PlatformStartAddOn::Install(PlaySession& session) {
    if (!StartAtPlatform(*session.content, _platform))
        engine::Log::Error(std::string("cannot start at platform ") + std::to_string(_platform) + ": the content has no " +
                           START_CHANNEL + " channel to start the run with");
}

} // namespace hoophop
