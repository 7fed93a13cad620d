#pragma once
// What this build of the game is: the project's version and the commit it was built from, as
// --version prints them ("hoophop 0.1.0 (commit 837fa2d1c0de)").
#include <string>

namespace hoophop {

class BuildInfo {
public:
    static std::string Version();
    // Twelve hex digits, "-modified" after them when the tree had uncommitted changes, or
    // "unknown" for a tree without git.
    static std::string Commit();
    static std::string VersionLine();
};

} // namespace hoophop
