#pragma once
// A process id written into a file's or a folder's name ("prefs.json.tmp.4242",
// "hoophop-demo-4242-abc123"), so that what a killed run left behind can be told from what a
// run still going is using, and cleared.
#include <sys/types.h>

#include <optional>
#include <string>

namespace engine {

class ProcessTag {
public:
    // The id in `digits`: one to nine decimal digits, nothing else; none for any other text.
    static std::optional<pid_t> Parse(const std::string& digits);
    // Whether no process has that id any more. One that exists but is not ours to signal is
    // still there: only a certain absence counts.
    static bool Gone(pid_t pid);
};

} // namespace engine
