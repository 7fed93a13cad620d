/*
 * Turns a constant table of exit codes and their meanings into the help section that lists them,
 * closing with a line on runs ended by a signal.
 */
#include "app/ExitCode.h"

#include <fmt/format.h>

namespace hoophop {

std::string ExitCodesText() {
    struct Row {
        ExitCode code;
        const char* meaning;
    };
    // Rows print in this order, and nothing ties the table to the enum: a code added there needs a
    // row here to be listed.
    static constexpr Row ROWS[] = {
        {ExitCode::Ok, "the run ended as asked; --validate: the content is clean"},
        {ExitCode::Failed, "--validate found problems, or --screenshot / --dump-scene could not be written"},
        {ExitCode::CannotStart,
         "the run cannot start (input script, save in use or not a regular file, content, a named file that "
         "is not a regular file, or no window for --screenshot)"},
        {ExitCode::BotLost, "--autoplay did not win its levels"},
        {ExitCode::BotErrors, "--autoplay won its levels, but lines reached the error log"},
        {ExitCode::SaveSetAside, "the run ended, but without its save: unreadable, moved aside (or left, and not stored)"},
        {ExitCode::BadCommandLine, "an unknown option or a bad value on the command line"},
    };
    std::string text = "Exit codes:\n";
    // The number is padded to three columns so the meanings line up under each other, 0 with 64.
    for (const Row& r : ROWS) text += fmt::format("  {:<3} {}\n", ToInt(r.code), r.meaning);
    text += "A run stopped by SIGINT, SIGTERM or SIGHUP stores its save, then ends as killed by that signal\n";
    return text;
}

} // namespace hoophop
