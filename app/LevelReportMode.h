#pragma once
// --level-report: plays every level of the order of play (or the one --level names) headless
// with the bot, each in a run of its own on a throwaway save that starts at that level, and
// prints one line per level: frames, taps, baskets, enemies down, decoys avoided and the taps at
// enemies that counted. Progress goes to standard error. A level the bot cannot win within the
// frame limit (--frames, per level) makes the exit code BotLost.
#include "app/AppOptions.h"
#include "app/OneShotMode.h"

namespace hoophop {

class LevelReportMode : public OneShotMode {
public:
    static constexpr uint64_t DEFAULT_FRAME_LIMIT = 60 * 60 * 3; // three minutes a level

    explicit LevelReportMode(AppOptions options) : _options(std::move(options)) {}

protected:
    ExitCode Run() override;

private:
    AppOptions _options;
};

} // namespace hoophop
