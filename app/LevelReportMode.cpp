/*
 * Checks the content once, then plays the chosen levels one after another, each through a nested
 * GameApp with altered options, and counts the runs that end with Ok. The level to play is passed
 * through a save file written before the run, not through an option.
 */
#include "app/LevelReportMode.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "app/ContentReport.h"
#include "app/ExitCode.h"
#include "app/GameApp.h"
#include "app/ThrowawaySave.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"
#include "game/tools/ContentChecks.h"

namespace hoophop {

ExitCode LevelReportMode::Run() {
    const std::filesystem::path data = GameApp::DataDirOf(_options);
    size_t levels = 0;
    {
        // The block ends the life of this database before the runs start, and broken content stops
        // the report here instead of failing in each run.
        engine::AssetDatabase content(data, GameTypeRegistry(), LayerByName);
        ContentReport problems(CheckGameContent(content).errors);
        for (const auto& line : problems.Lines()) engine::Log::Error(line);
        if (problems.Causes() > 0) return ExitCode::CannotStart;
        levels = LevelsToPlayCount(content);
    }
    // A half-open range counted from zero: level 3 on the command line gives first 2 and last 3.
    size_t first = 0, last = levels;
    if (_options.level > 0) {
        if (static_cast<size_t>(_options.level) > levels) {
            engine::Log::Error(AppOptions::LevelPastTheOrder(_options.level, levels));
            return ExitCode::BadCommandLine;
        }
        first = static_cast<size_t>(_options.level) - 1;
        last = first + 1;
    }
    const uint64_t limit = _options.frames ? *_options.frames : DEFAULT_FRAME_LIMIT;
    size_t won = 0;
    for (size_t i = first; i < last; ++i) {
        if (!_options.quiet) {
            std::fprintf(stderr, "[%zu/%zu] playing level %zu\n", i - first + 1, last - first, i + 1);
            std::fflush(stderr);
        }
        ThrowawaySave save;
        if (!save.Create()) {
            engine::Log::Error("cannot make a throwaway save folder in the temporary directory");
            return ExitCode::CannotStart;
        }
        // The bot plays the level the save names: a save that was not written whole would have
        // it play the first level and report that as this one.
        std::ofstream start(save.SaveFile());
        // The save counts levels from zero, so the third level is written as 2.
        start << "{\"Level\": " << i << "}\n";
        // Closing flushes the text, so a failed write shows in the stream state tested next.
        start.close();
        if (!start) {
            engine::Log::Error("cannot write the starting save for level " + std::to_string(i + 1) + " in " +
                               save.Folder().string());
            return ExitCode::CannotStart;
        }
        AppOptions one = _options;
        // Must be cleared, or the nested GameApp would choose this mode again and never stop
        // nesting.
        one.levelReport = false;
        one.reportEntry = true;
        one.headless = true;
        one.autoplay = 1;
        one.frames = limit;
        one.quiet = true;
        one.saveFile = save.SaveFile().string();
        one.eventsFile = save.EventsFile().string();
        // A run that wins but ends with BotErrors is not counted.
        if (GameApp(one).Run() == ToInt(ExitCode::Ok)) ++won;
    }
    std::printf("level report: %zu of %zu levels won\n", won, last - first);
    // An empty range gives 0 of 0, which is Ok.
    return won == last - first ? ExitCode::Ok : ExitCode::BotLost;
}

} // namespace hoophop
