#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/BuildInfo.h"
#include "app/ExitCode.h"

namespace hoophop {

std::optional<glm::ivec2> AppOptions::ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%5d%c%5d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < MIN_SIZE || h < MIN_SIZE || w > MAX_SIZE || h > MAX_SIZE) return std::nullopt;
    return glm::ivec2(w, h);
}

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& o) {
    CLI::App app{"hoophop: throw balls through hoops, hop from platform to platform."};
    app.set_version_flag("--version", BuildInfo::VersionLine(), "Print the version and the commit it was built from");
    app.add_flag("--headless", o.headless, "No window or sound; a simulated clock of exactly 1/60 s a frame");
    // Counts are checked as text: a "-1" would otherwise wrap round to a run without end.
    app.add_option("--frames", o.frames, "Stop after N frames and exit 0")->check(CLI::NonNegativeNumber);
    app.add_option("--save", o.saveFile, "Preferences file (default: $XDG_DATA_HOME/hoophop/prefs.json)");
    app.add_option("--events", o.eventsFile, "Event log of analytics, social and haptics events (JSON lines)");
    app.add_option("--data", o.dataDir, "Folder of authored content");
    app.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG");
    app.add_option("--dump-scene", o.dumpSceneFile, "Write the live scene tree as JSON at exit");
    app.add_option("--input", o.inputFile, "Feed the run from a JSON-lines input script");
    app.add_option("--autoplay", o.autoplay, "Play N levels the way a player would, then exit")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--level-report", o.levelReport,
                 "Play every level of the order of play with the bot, one line each; non-zero when one is not won "
                 "within --frames (per level, default 10800)");
    app.add_option("--level", o.level, "With --level-report: only this level, counted from 1")
        ->check(CLI::PositiveNumber);
    app.add_flag("--mute", o.mute, "No sound in a window (sounds are still written to the event log)");
    app.add_flag("--validate", o.validate, "Load all content, print every problem, exit 0 only when clean");
    app.add_flag("--editor", o.editor, "Run as inside the editor (editor-only features on)");
    app.add_flag("--quiet", o.quiet, "No diagnostic lines (errors are still written to standard error)");
    app.add_flag("--dev", o.developer, "Developer keys on: P walks to the next waypoint");
    std::string size;
    app.add_option("--size", size, "Screen size in pixels, WIDTHxHEIGHT (the window's, or the headless screen's)")
        ->check([](const std::string& text) {
            return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, each 64..8192";
        });
    app.add_option("--render-scale", o.renderScaleText,
                   "The 3D scene drawn at this fraction of the window's pixels and scaled up, the interface at full "
                   "size: 0.25..1, or auto to follow the frame time towards 60 fps (default 1; auto in a browser "
                   "at a pixel ratio of 2 or more)")
        ->check([](const std::string& text) {
            return engine::RenderScale::Parse(text) ? std::string() : "expected auto or a number 0.25..1";
        });
    app.add_option("--screenshot-set", o.screenshotSetDir,
                   "Render the menu, play, victory and fail screens at every named resolution into DIR, then exit");
    // One shape of the set, run by --screenshot-set in a process of its own; not for people.
    app.add_option("--screenshot-tour", o.tourPrefix)->group("");
    app.add_flag("--social-init-fails", o.socialInitFails, "Make the social SDK's initialisation fail (for tests)");
    app.footer(ExitCodesText());
    try {
        app.parse(argc, argv);
        if (auto parsed = ParseSize(size)) {
            o.width = parsed->x;
            o.height = parsed->y;
        }
        if (!o.renderScaleText.empty()) o.renderScale = engine::RenderScale::Parse(o.renderScaleText);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the run with 0; every other parse error is a bad command line.
        return app.exit(e) == 0 ? ToInt(ExitCode::Ok) : ToInt(ExitCode::BadCommandLine);
    }
    return std::nullopt;
}

} // namespace hoophop
