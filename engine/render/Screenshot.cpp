/*
 * Copies a rectangle of the bound read framebuffer into memory and offers pixel lookups, cropping,
 * enlarging and PNG output on that copy. ReadPixels turns GL's bottom-up rows over once, so the
 * rest of the code counts rows from the top. Crop and Upscaled build new images and leave the
 * source as it was. An image is either empty with zero size or holds exactly width * height * 4
 * bytes, which the index arithmetic relies on.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>
#include "engine/render/GlApi.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Screenshot::Screenshot(int width, int height, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _pixels(std::move(rgba)) {
    // A buffer of the wrong length yields an empty image: 2 by 2 needs 16 bytes, and 15 or 17 are
    // both refused.
    if (_pixels.size() != static_cast<size_t>(width) * height * 4) {
        _width = _height = 0;
        _pixels.clear();
    }
}

Screenshot Screenshot::ReadPixels() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return ReadPixels(viewport[2], viewport[3]);
}

Screenshot Screenshot::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL hands rows bottom-up; image files and tools expect the top row first.
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
        std::copy_n(bottomUp.data() + row * (height - 1 - y), row, topDown.data() + row * y);
    }
    return Screenshot(width, height, std::move(topDown));
}

glm::u8vec4 Screenshot::At(int x, int y) const {
    // AtFromBottom relies on this check too: a row past the top turns into a negative y here.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return glm::u8vec4(0);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Screenshot Screenshot::Crop(int x, int y, int width, int height) const {
    // Both edges are clamped, not the size, so a crop hanging over the border shrinks: x = -10
    // with width 30 on a 100 pixel wide image gives columns 0 to 19.
    int x0 = std::clamp(x, 0, _width), y0 = std::clamp(y, 0, _height);
    int x1 = std::clamp(x + width, 0, _width), y1 = std::clamp(y + height, 0, _height);
    if (x1 <= x0 || y1 <= y0) return {};
    int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int r = 0; r < h; ++r) {
        std::copy_n(&_pixels[(static_cast<size_t>(y0 + r) * _width + x0) * 4], static_cast<size_t>(w) * 4,
                    &out[static_cast<size_t>(r) * w * 4]);
    }
    return Screenshot(w, h, std::move(out));
}

Screenshot Screenshot::Upscaled(int factor) const {
    if (factor <= 1 || Empty()) return *this;
    int w = _width * factor, h = _height * factor;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: with factor 3, output columns 0 to 2
            // read source column 0 and columns 3 to 5 read column 1.
            std::copy_n(&_pixels[(static_cast<size_t>(y / factor) * _width + x / factor) * 4], 4,
                        &out[(static_cast<size_t>(y) * w + x) * 4]);
        }
    }
    return Screenshot(w, h, std::move(out));
}

bool Screenshot::SavePng(const std::string& path) const {
    if (Empty() || !stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4)) {
        Log::Error("Screenshot: cannot write '" + path + "'");
        return false;
    }
    return true;
}

} // namespace engine
