#pragma once
// A PNG read back for pixel checks: rows from the top, three bytes a pixel.
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace hoophop::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int yFromTop) const {
        size_t i = (static_cast<size_t>(yFromTop) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Empty (0 x 0) when the file cannot be read.
Picture LoadPicture(const std::filesystem::path& png);

} // namespace hoophop::test
