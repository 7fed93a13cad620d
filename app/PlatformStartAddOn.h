#pragma once
// --level N --platform K, and a live reload's rebuilt run: the run starts on platform K of the
// level on view once the level is built that far (the game's PlatformStart does it).
#include <cstddef>

#include "app/PlayAddOn.h"

namespace hoophop {

class PlatformStartAddOn : public PlayAddOn {
public:
    // `platform` counted from the level's first own platform, 1.
    explicit PlatformStartAddOn(size_t platform) : _platform(platform) {}
    void Install(PlaySession& session) override;

private:
    size_t _platform;
};

} // namespace hoophop
