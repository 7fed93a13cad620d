#pragma once
// Finds the interface's two font files (DejaVu Sans, book and bold) wherever the system keeps
// them: the desktop's font configuration knows where its distribution installs them; without
// it (the browser build, a system with no configuration), the usual font folders under each of
// $XDG_DATA_DIRS are looked in.
#include <string>
#include <vector>

namespace engine {

enum class FontWeight { Regular, Bold };

class FontLocator {
public:
    // The font file of that weight; empty (with one error line naming where it looked) when none.
    static std::string Find(FontWeight weight);
    // The file's name, as every distribution ships it.
    static const char* FileName(FontWeight weight);
    // The places looked without the font configuration, in order, for that file name and a
    // $XDG_DATA_DIRS value (empty: the standard /usr/local/share:/usr/share).
    static std::vector<std::string> FolderCandidates(const std::string& fileName, const std::string& dataDirs);
};

} // namespace engine
