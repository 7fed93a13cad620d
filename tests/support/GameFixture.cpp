/*
 * Turns the platform's recorded events into strings, one JSON dump per entry, in log order.
 */
#include "tests/support/GameFixture.h"

#include <nlohmann/json.hpp>

namespace hoophop::test {

std::vector<std::string> GameFixture::EventLines() const {
    std::vector<std::string> out;
    for (const auto& line : engine::Platform::Events().Lines()) out.push_back(line.dump());
    return out;
}

} // namespace hoophop::test
