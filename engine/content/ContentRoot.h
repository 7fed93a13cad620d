#pragma once
// The data folder and the one way into it. Every reference written in content goes through
// Locate, which refuses anything that could read outside the folder: absolute paths, '..',
// backslashes, and symbolic links that lead out of it.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ContentRoot {
public:
    enum class Status { Found, Missing, Refused };

    explicit ContentRoot(std::filesystem::path root);

    const std::filesystem::path& Path() const { return _root; }
    bool Exists() const { return !_canonical.empty(); }
    // The file a reference ("channels/win") names, resolved and checked; for Refused, reason
    // says why the reference may not be read.
    Status Locate(const std::string& reference, std::filesystem::path& file, std::string& reason) const;
    // The same for a file that is not content ("audio/clips/swish.ogg"): the path as written,
    // with `suffix` appended.
    Status LocateFile(const std::string& path, const std::string& suffix, std::filesystem::path& file,
                      std::string& reason) const;
    // How errors name the file of a reference: under the folder as it was given, so the name
    // is one a designer can open from where they started the game ("data/channels/win.json",
    // "/tmp/copy/channels/win.json").
    std::string Display(const std::string& reference) const;
    // The references of every .json file under the folder, sorted.
    std::vector<std::string> AllReferences() const;

private:
    std::filesystem::path _root;
    std::filesystem::path _canonical; // empty when the folder does not exist
};

} // namespace engine
