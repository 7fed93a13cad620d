#pragma once
// The back buffer read into memory as RGBA8, rows top-down like an image file, for --screenshot
// and for tests that check pixels or OCR a crop. Capture before SwapBuffers.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Screenshot {
public:
    Screenshot() = default;
    Screenshot(int width, int height, std::vector<uint8_t> rgba);

    // Reads the whole current viewport (or the given size from the bottom-left) of the bound
    // read framebuffer. Needs a current context.
    static Screenshot ReadPixels();
    static Screenshot ReadPixels(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Image convention: (0, 0) is the top-left pixel. Out-of-range reads return transparent black.
    glm::u8vec4 At(int x, int y) const;
    // Screen convention: y counted from the bottom, as the renderer and the camera use.
    glm::u8vec4 AtFromBottom(int x, int yFromBottom) const { return At(x, _height - 1 - yFromBottom); }

    // A sub-image, top-left origin, clipped to the image.
    Screenshot Crop(int x, int y, int width, int height) const;
    // Scales by a whole factor, nearest neighbour (OCR reads large glyphs better).
    Screenshot Upscaled(int factor) const;

    // Writes a PNG; one error line and false on failure.
    bool SavePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
