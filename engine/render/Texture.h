#pragma once
// A GL texture: RGBA8 images (PNG through stb_image) or single-channel R8 (glyph atlases).
// Lives only while a context is current; the Renderer owns every texture it hands out.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class TextureFormat { Rgba8, R8 };

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    // Pixels are given top row first, as image files store them; the texture's v = 0 is the
    // bottom row, so a quad from the bottom-left shows the image upright.
    bool Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth = true);
    // The widest and tallest an image file may be: what every phone's GL takes, and a 4096x4096
    // RGBA image is already 64 MB decoded.
    static constexpr int MAX_IMAGE_SIDE = 4096;
    // Why a file cannot be loaded as an image, read from its header without decoding it (not a
    // PNG, or larger than MAX_IMAGE_SIDE either way); empty when it can.
    static std::string PngRefusal(const std::string& path);
    // Decodes a PNG (any channel count, expanded to RGBA). Writes one error line on failure,
    // and refuses what PngRefusal refuses before decoding anything.
    bool LoadPng(const std::string& path, bool smooth = true);
    void Release();

    bool IsValid() const { return _id != 0; }
    unsigned Id() const { return _id; }
    glm::ivec2 Size() const { return _size; }
    TextureFormat Format() const { return _format; }

private:
    unsigned _id = 0;
    glm::ivec2 _size{0};
    TextureFormat _format = TextureFormat::Rgba8;
};

} // namespace engine
