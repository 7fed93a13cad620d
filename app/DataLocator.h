#pragma once
// Where a run finds the game's content when neither --data nor $HOOPHOP_DATA names it: an
// installed game keeps it in ../share/hoophop beside the folder of its executable (any prefix,
// moved or copied whole), a source build in the checkout's data/ compiled in at build time. The
// first of them that holds a scene file is the game's content.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hoophop {

class DataLocator {
public:
    // The places looked, in order: beside the executable first, then the built-in folder (left
    // out when empty, as a packaged build has none).
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable,
                                                         const std::filesystem::path& builtIn);
    // The first candidate that holds the game's scene file; none when no candidate does.
    static std::optional<std::filesystem::path> Find(const std::vector<std::filesystem::path>& candidates);
    // The one line a run that found no content reports: every place it looked and how to name one.
    static std::string NotFoundText(const std::vector<std::filesystem::path>& candidates);
    // This process's executable, with links resolved; empty when the system cannot tell.
    static std::filesystem::path Executable();
};

} // namespace hoophop
