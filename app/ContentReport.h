#pragma once
// How --validate and a refused start say what the content checks found: each cause once, with
// the places that only refer to it (a file with a problem is "has errors" in every file that
// names it) listed under it instead of counted again, then the warnings. One typo is one
// problem however many files lead to it.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace hoophop {

class ContentReport {
public:
    ContentReport(const std::vector<engine::ContentError>& errors, std::vector<engine::ContentError> warnings = {});

    // The causes, each followed by "  referred to from FILE: POINTER" lines (the first few, then
    // how many more), then "warning: ..." lines.
    std::vector<std::string> Lines() const;
    size_t Causes() const { return _groups.size(); }
    size_t Warnings() const { return _warnings.size(); }

private:
    struct Group {
        engine::ContentError cause;
        std::vector<engine::ContentError> referrers;
    };
    std::vector<Group> _groups;
    std::vector<engine::ContentError> _warnings;
};

} // namespace hoophop
