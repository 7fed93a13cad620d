#include "app/BotAddOn.h"

#include <cstdio>

#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"

namespace hoophop {

void BotAddOn::Install(PlaySession& s) {
    _bot = std::make_unique<Autoplay>(*s.engine, _levels);
    ListenToChannel(*s.content, BASKET_CHANNEL, [b = _bot.get()] { b->OnBasket(); });
}

StepResult BotAddOn::Step(engine::InputState& input) {
    _bot->Step(input);
    if (!_bot->Done()) return StepResult::Continue;
    return _bot->Succeeded() ? StepResult::Stop : StepResult::Fail;
}

ExitCode BotAddOn::Verdict(const PlaySession& s) {
    const size_t errors = engine::Log::ErrorCount() - s.errorsBefore;
    if (_reportEntry) {
        // One level of a level report: the bot has printed its line when it won or lost.
        if (!_bot->Done())
            std::printf("%s: not won within %llu frames, %s\n", _bot->LevelLabel().c_str(),
                        static_cast<unsigned long long>(s.limit), _bot->Situation().c_str());
        std::fflush(stdout);
        return _bot->Succeeded() && errors == 0 ? ExitCode::Ok : ExitCode::BotLost;
    }
    if (!_bot->Done()) {
        std::printf("autoplay: stopped after %d of %d levels\n", _bot->LevelsWon(), _levels);
        // A run cut short on purpose (--frames) is not a failure of the bot.
        return _cutShort ? ExitCode::Ok : ExitCode::BotLost;
    }
    if (!_bot->Succeeded()) return ExitCode::BotLost;
    std::printf("autoplay: won %d of %d levels, %zu error line(s)\n", _bot->LevelsWon(), _levels, errors);
    return errors == 0 ? ExitCode::Ok : ExitCode::BotErrors;
}

} // namespace hoophop
