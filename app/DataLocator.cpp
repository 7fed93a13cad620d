#include "app/DataLocator.h"

#include <system_error>

#include "game/GameSeam.h"

namespace hoophop {

namespace fs = std::filesystem;

std::vector<fs::path> DataLocator::Candidates(const fs::path& executable, const fs::path& builtIn) {
    std::vector<fs::path> places;
    if (!executable.empty())
        places.push_back((executable.parent_path() / ".." / "share" / "hoophop").lexically_normal());
    if (!builtIn.empty()) places.push_back(builtIn);
    return places;
}

std::optional<fs::path> DataLocator::Find(const std::vector<fs::path>& candidates) {
    for (const auto& place : candidates) {
        std::error_code ec;
        // A folder with no scene is not the game's content (an empty share/hoophop left by a
        // removed install, a source folder moved away), so the search goes on past it.
        if (fs::is_regular_file(place / (std::string(GAME_SCENE) + ".json"), ec)) return place;
    }
    return std::nullopt;
}

std::string DataLocator::NotFoundText(const std::vector<fs::path>& candidates) {
    std::string text = "no game data found: looked in ";
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0) text += i + 1 == candidates.size() ? " and " : ", ";
        text += candidates[i].string();
    }
    if (candidates.empty()) text += "no place (the executable's folder is unknown)";
    text += "; give --data DIR or set HOOPHOP_DATA";
    return text;
}

fs::path DataLocator::Executable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

} // namespace hoophop
