/*
 * Uploads pixel arrays or decoded PNG files as 2D GL textures and owns the resulting GL name.
 * LoadPng screens the file through PngRefusal, decodes it to four channels and passes the result
 * to Create, which flips the rows and uploads them. Create drops the previous texture first, so
 * one object can be refilled. A file that is refused or fails to decode never reaches Create and
 * leaves the current texture as it was.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include "engine/render/GlApi.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

Texture::~Texture() { Release(); }

// The source's id becomes 0, so its destructor deletes nothing; its size and format stay behind
// and mean nothing once IsValid is false.
Texture::Texture(Texture&& other) noexcept
    : _id(std::exchange(other._id, 0)), _size(other._size), _format(other._format) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        Release();
        _id = std::exchange(other._id, 0);
        _size = other._size;
        _format = other._format;
    }
    return *this;
}

bool Texture::Create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth) {
    Release();
    // The old texture is already gone here, so a zero or negative size leaves the object without
    // one.
    if (width <= 0 || height <= 0) return false;
    int channels = format == TextureFormat::Rgba8 ? 4 : 1;
    // GL wants the bottom row first; flip here so every caller can think in image rows.
    std::vector<uint8_t> flipped;
    // Null pixels skip the flip and only reserve storage, with undefined contents. Otherwise, with
    // height 3, uploaded row 0 comes from image row 2.
    if (pixels) {
        size_t row = static_cast<size_t>(width) * channels;
        flipped.resize(row * height);
        for (int y = 0; y < height; ++y) {
            std::copy_n(pixels + row * (height - 1 - y), row, flipped.data() + row * y);
        }
    }
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows are tightly packed. Under GL's default alignment of 4, an R8 row 5 pixels wide would be
    // read as 8 bytes and the picture would shear; the default is put back below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8;
    GLenum layout = format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, GL_UNSIGNED_BYTE,
                 pixels ? flipped.data() : nullptr);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _size = glm::ivec2(width, height);
    _format = format;
    return true;
}

std::string Texture::PngRefusal(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot be opened";
    unsigned char signature[8] = {};
    bool png = std::fread(signature, 1, 8, file) == 8 && std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
    // The size from the header chunk, which comes first: the decoder's own reading of it
    // refuses large images without saying how large.
    unsigned char header[17] = {};
    bool sized =
        png && std::fread(header, 1, sizeof header, file) == sizeof header && std::memcmp(header + 4, "IHDR", 4) == 0;
    auto word = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    // The 17 bytes are chunk length (4), type (4), width (4), height (4) and bit depth (1), which
    // puts the big-endian sizes at 8 and 12. Bytes 00 00 10 00 give 4096, which still passes.
    const uint32_t w = sized ? word(8) : 0, h = sized ? word(12) : 0;
    // stb_image reads from the current position and needs the signature again.
    std::rewind(file);
    int x = 0, y = 0, n = 0;
    const bool readable = sized && w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE && stbi_info_from_file(file, &x, &y, &n);
    std::fclose(file);
    if (!png) return "is not a PNG image";
    if (!sized) return "is a PNG without its header";
    // Tested before `readable`, which is also false for an oversized image and would give the
    // vaguer reason.
    if (w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE)
        return "is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than the " +
               std::to_string(MAX_IMAGE_SIDE) + "x" + std::to_string(MAX_IMAGE_SIDE) + " an image may be";
    if (!readable) return "is a PNG whose header cannot be read";
    return "";
}

bool Texture::LoadPng(const std::string& path, bool smooth) {
    if (std::string refused = PngRefusal(path); !refused.empty()) {
        Log::Error("Texture: cannot load '" + path + "': it " + refused);
        return false;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot load '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return false;
    }
    bool ok = Create(w, h, TextureFormat::Rgba8, data, smooth);
    stbi_image_free(data);
    return ok;
}

void Texture::Release() {
    // Without a current context no GL call may be made, so the id is merely forgotten.
    if (_id && GlContext::IsCurrent()) glDeleteTextures(1, &_id);
    _id = 0;
    _size = glm::ivec2(0);
}

} // namespace engine
