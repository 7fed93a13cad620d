#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/BuildInfo.h"
#include "app/ExitCode.h"

namespace hoophop {

std::string AppOptions::LevelPastTheOrder(int level, size_t levels) {
    return "--level " + std::to_string(level) + ": the order of play has " + std::to_string(levels) + " level(s)";
}

// The last %c catches leftovers: "540x960" fills three fields and passes, "540x960p" fills four
// and is refused. Reading at most five digits a side keeps a very long number from overflowing the
// int before the range check sees it.
std::optional<glm::ivec2> AppOptions::ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%5d%c%5d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < MIN_SIZE || h < MIN_SIZE || w > MAX_SIZE || h > MAX_SIZE) return std::nullopt;
    return glm::ivec2(w, h);
}

std::optional<uint64_t> AppOptions::ParseCount(const std::string& text, uint64_t min, uint64_t max) {
    // Digits only: no sign, no spaces, no fraction, no exponent; past 19 digits it cannot fit.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    uint64_t value = std::stoull(text);
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& o) {
    CLI::App app{"hoophop: throw balls through hoops, hop from platform to platform."};
    app.set_version_flag("--version", BuildInfo::VersionLine(), "Print the version and the commit it was built from");
    app.add_flag("--headless", o.headless, "No window or sound; a simulated clock of exactly 1/60 s a frame");
    // Counts are taken as text and checked after the parse (Counts below): a "-1" would
    // otherwise wrap round to a run without end, and the parser's own range message prints
    // the largest double in full.
    struct Count {
        const char* name;
        std::string text;
        uint64_t min, max;
    };
    Count frames{"--frames", {}, 1, MAX_FRAMES}, autoplay{"--autoplay", {}, 1, MAX_AUTOPLAY},
        level{"--level", {}, 1, MAX_LEVEL}, platform{"--platform", {}, 1, MAX_LEVEL};
    app.add_option("--frames", frames.text, "Stop after N frames and exit 0")->type_name("N");
    app.add_option("--save", o.saveFile, "Preferences file (default: $XDG_DATA_HOME/hoophop/prefs.json)")
        ->type_name("FILE");
    app.add_option("--events", o.eventsFile,
                   "Event log of analytics, social, haptics and audio events, one JSON line each (default: "
                   "events.jsonl beside the save)")
        ->type_name("FILE");
    app.add_option("--data", o.dataDir, "Folder of authored content")->type_name("DIR");
    app.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG")->type_name("FILE");
    app.add_option("--dump-scene", o.dumpSceneFile, "Write the live scene tree as JSON at exit")->type_name("FILE");
    app.add_option("--input", o.inputFile, "Feed the run from a JSON-lines input script")->type_name("FILE");
    app.add_option("--autoplay", autoplay.text, "Play N levels the way a player would, then exit")->type_name("N");
    app.add_flag("--level-report", o.levelReport,
                 "Play every level of the order of play with the bot, one line each; non-zero when one is not won "
                 "within --frames (per level, default 10800)");
    app.add_option("--level", level.text,
                   "Play this level of the order of play, counted from 1 (on a throwaway save unless --save names "
                   "one); with --level-report: report only this level")
        ->type_name("N");
    app.add_option("--platform", platform.text,
                   "With --level: start the run on this platform of the level, counted from 1 (its first own "
                   "platform), to look at it or take its screenshot")
        ->type_name("K");
    app.add_flag("--watch", o.watch,
                 "In a window: reload the content when one of its files is saved, rebuild the level at the platform "
                 "the player is on, and show content problems in the window until they are mended");
    app.add_flag("--mute", o.mute, "No sound in a window (sounds are still written to the event log)");
    app.add_flag("--validate", o.validate, "Load all content, print every problem, exit 0 only when clean");
    app.add_option("--upgrade", o.upgradeFiles,
                   "With --validate: print FILE (a content reference, \"templates/hoop\") rewritten in the current "
                   "form: enum values by name, fields by their current names; the changes go to standard error")
        ->expected(0, -1)
        ->type_name("[FILE...]");
    app.add_option("--upgrade-to", o.upgradeTo, "With --upgrade FILE: write the rewritten file to PATH instead")
        ->type_name("PATH");
    app.add_flag("--upgrade-in-place", o.upgradeInPlace,
                 "With --upgrade [FILE...]: rewrite the files (all, when none is named) where they are in the data "
                 "folder, once a copy of the rewritten folder passes --validate");
    app.add_option("--describe-kinds", o.describeOnly,
                   "Print every kind content may name (or only the KINDs given) with each field's type, default, "
                   "range and unit, then exit")
        ->expected(0, -1)
        ->type_name("[KIND...]");
    app.add_flag("--editor", o.editor, "Run as inside the editor (editor-only features on)");
    app.add_flag("--quiet", o.quiet,
                 "No diagnostic lines and no progress (errors are still written to standard error)");
    app.add_flag("--dev", o.developer, "Developer keys on: P walks to the next waypoint");
    std::string size;
    app.add_option("--size", size, "Screen size in pixels (the window's, or the headless screen's)")
        ->type_name("WIDTHxHEIGHT")
        ->check([](const std::string& text) {
            return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, each 64..8192";
        });
    app.add_option("--render-scale", o.renderScaleText,
                   "The 3D scene drawn at this fraction of the window's pixels and scaled up, the interface at full "
                   "size: 0.25..1, or auto to follow the frame time towards 60 fps (default 1; auto in a browser "
                   "at a pixel ratio of 2 or more)")
        ->type_name("SCALE")
        ->check([](const std::string& text) {
            return engine::RenderScale::Parse(text) ? std::string() : "expected auto or a number 0.25..1";
        });
    app.add_option("--screenshot-set", o.screenshotSetDir,
                   "Render the menu, play, victory and fail screens at every named resolution into DIR, then exit")
        ->type_name("DIR");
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
    auto refuse = [](const std::string& line) {
        std::fprintf(stderr, "%s\nRun with --help for more information.\n", line.c_str());
        return ToInt(ExitCode::BadCommandLine);
    };
    // Said, not silently ignored: each would otherwise play on as if it were not there.
    if (app.count("--platform") && !app.count("--level")) return refuse("--platform needs --level");
    if (app.count("--platform") && o.levelReport) return refuse("--platform is not for --level-report");
    if (o.watch && o.headless) return refuse("--watch needs a window: not with --headless");
    if (o.watch && (o.validate || o.levelReport || app.count("--describe-kinds") || app.count("--screenshot-set")))
        return refuse("--watch is for play in a window: not with --validate, --describe-kinds, --level-report or "
                      "--screenshot-set");
    o.describeKinds = app.count("--describe-kinds") > 0;
    o.upgrade = app.count("--upgrade") > 0;
    if (o.upgrade && !o.validate) return refuse("--upgrade needs --validate");
    if ((!o.upgradeTo.empty() || o.upgradeInPlace) && !o.upgrade)
        return refuse(std::string(o.upgradeInPlace ? "--upgrade-in-place" : "--upgrade-to") + " needs --upgrade");
    if (!o.upgradeTo.empty() && o.upgradeInPlace) return refuse("--upgrade-to and --upgrade-in-place: choose one");
    for (const Count* c : {&frames, &autoplay, &level, &platform}) {
        if (app.count(c->name) == 0) continue;
        if (!ParseCount(c->text, c->min, c->max))
            return refuse(std::string(c->name) + " must be a whole number from " + std::to_string(c->min) + " to " +
                          std::to_string(c->max) + ", not '" + c->text + "'");
    }
    if (app.count("--frames")) o.frames = ParseCount(frames.text, 1, MAX_FRAMES);
    if (app.count("--autoplay")) o.autoplay = static_cast<int>(*ParseCount(autoplay.text, 1, MAX_AUTOPLAY));
    if (app.count("--level")) o.level = static_cast<int>(*ParseCount(level.text, 1, MAX_LEVEL));
    if (app.count("--platform")) o.platform = static_cast<int>(*ParseCount(platform.text, 1, MAX_LEVEL));
    return std::nullopt;
}

} // namespace hoophop
