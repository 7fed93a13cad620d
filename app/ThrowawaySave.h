#pragma once
// A save folder of its own for runs that are not a player's game (the headless demo, bots,
// the screenshot set): the level counter, the coins and the event log live in a fresh folder
// under the temporary directory and go with it when the run ends, so a player's real save is
// never read or changed by them. A run killed outright (SIGKILL, a crash) cannot remove its
// folder; the folder's name carries the run's process id, and the next run to make one removes
// those whose process is gone.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace hoophop {

class ThrowawaySave {
public:
    ThrowawaySave() = default;
    ~ThrowawaySave();
    ThrowawaySave(const ThrowawaySave&) = delete;
    ThrowawaySave& operator=(const ThrowawaySave&) = delete;

    static constexpr const char* PREFIX = "hoophop-demo-";

    // Makes the folder; false when the temporary directory cannot take one. The first in a
    // process clears the folders of dead runs first.
    bool Create();
    // The process a throwaway folder's name says made it; none for any other name.
    static std::optional<pid_t> OwnerOf(const std::string& name);
    // Removes the throwaway folders in `base` whose process is gone; how many it removed.
    static int ClearStale(const std::filesystem::path& base);
    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path SaveFile() const { return _folder / "prefs.json"; }
    std::filesystem::path EventsFile() const { return _folder / "events.jsonl"; }

private:
    std::filesystem::path _folder;
};

} // namespace hoophop
