#pragma once
// --autoplay N: the bot (Autoplay) plays N levels through the input path. Its step ends the run
// once the bot is done; its verdict is BotLost when it did not win its levels, BotErrors when it
// won them but lines reached the error log, and it prints how it went on standard output.
#include <memory>

#include "app/PlayAddOn.h"
#include "game/tools/Autoplay.h"

namespace hoophop {

class BotAddOn : public PlayAddOn {
public:
    // `reportEntry`: the run is one level of a level report (the bot's own line says how it
    // went). `cutShort`: the run has a frame limit of its own (--frames), so a bot not done by
    // then has not failed.
    BotAddOn(int levels, bool reportEntry, bool cutShort)
        : _levels(levels), _reportEntry(reportEntry), _cutShort(cutShort) {}

    void Install(PlaySession& session) override;
    StepResult Step(engine::InputState& input) override;
    ExitCode Verdict(const PlaySession& session) override;

private:
    int _levels;
    bool _reportEntry;
    bool _cutShort;
    std::unique_ptr<Autoplay> _bot;
};

} // namespace hoophop
