#include "app/ContentReport.h"

#include <map>

namespace hoophop {

ContentReport::ContentReport(const std::vector<engine::ContentError>& errors,
                             std::vector<engine::ContentError> warnings)
    : _warnings(std::move(warnings)) {
    std::map<std::string, size_t> groupOfFile; // a file with a cause (or a referrer) in it -> its group
    std::vector<const engine::ContentError*> referring;
    for (const auto& e : errors) {
        if (!e.referredFile.empty()) {
            referring.push_back(&e);
            continue;
        }
        groupOfFile.emplace(e.file, _groups.size());
        _groups.push_back({e, {}});
    }
    // A referrer joins the group of the file it refers to; chains (a template naming a template
    // naming the bad asset) settle in as many passes as they are long.
    for (bool moved = true; moved && !referring.empty();) {
        moved = false;
        for (auto it = referring.begin(); it != referring.end();) {
            auto group = groupOfFile.find((*it)->referredFile);
            if (group == groupOfFile.end()) {
                ++it;
                continue;
            }
            _groups[group->second].referrers.push_back(**it);
            groupOfFile.emplace((*it)->file, group->second);
            it = referring.erase(it);
            moved = true;
        }
    }
    // Whatever refers to a file whose problem was not found here stands as a cause of its own.
    for (const auto* e : referring) _groups.push_back({*e, {}});
}

std::vector<std::string> ContentReport::Lines() const {
    std::vector<std::string> lines;
    for (const auto& g : _groups) {
        lines.push_back(g.cause.Text());
        // The nearest few say where to look; the rest only how many more there are.
        constexpr size_t SHOWN = 4;
        for (size_t i = 0; i < g.referrers.size() && i < SHOWN; ++i)
            lines.push_back("  referred to from " + g.referrers[i].file +
                            (g.referrers[i].pointer.empty() ? "" : ": " + g.referrers[i].pointer));
        if (g.referrers.size() > SHOWN)
            lines.push_back("  and from " + std::to_string(g.referrers.size() - SHOWN) + " more place(s)");
    }
    for (const auto& w : _warnings) lines.push_back("warning: " + w.Text());
    return lines;
}

} // namespace hoophop
