#pragma once
// A save folder of its own for runs that are not a player's game (the headless demo, bots,
// the screenshot set): the level counter, the coins and the event log live in a fresh folder
// under the temporary directory and go with it when the run ends, so a player's real save is
// never read or changed by them.
#include <filesystem>

namespace hoophop {

class ThrowawaySave {
public:
    ThrowawaySave() = default;
    ~ThrowawaySave();
    ThrowawaySave(const ThrowawaySave&) = delete;
    ThrowawaySave& operator=(const ThrowawaySave&) = delete;

    // Makes the folder; false when the temporary directory cannot take one.
    bool Create();
    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path SaveFile() const { return _folder / "prefs.json"; }
    std::filesystem::path EventsFile() const { return _folder / "events.jsonl"; }

private:
    std::filesystem::path _folder;
};

} // namespace hoophop
