/*
 * Uploads image rows or single-channel data into a GL texture and owns the resulting name. LoadPng
 * decodes a file and passes it to Create, which flips the rows, uploads them and sets filtering
 * and wrapping. Size and format are recorded for callers, while the id alone decides whether the
 * texture is valid. Create replaces whatever the object held before.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include "engine/render/GlApi.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

Texture::~Texture() { Release(); }

// Only the id is taken away from the source; that alone makes it invalid and keeps its destructor
// from deleting the moved texture.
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
    if (width <= 0 || height <= 0) return false;
    int channels = format == TextureFormat::Rgba8 ? 4 : 1;
    // GL wants the bottom row first; flip here so every caller can think in image rows.
    std::vector<uint8_t> flipped;
    if (pixels) {
        size_t row = static_cast<size_t>(width) * channels;
        flipped.resize(row * height);
        for (int y = 0; y < height; ++y) {
            std::copy_n(pixels + row * (height - 1 - y), row, flipped.data() + row * y);
        }
    }
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    // Rows are tightly packed. An R8 image 3 pixels wide has 3-byte rows, and GL's default
    // alignment of 4 would step 4 bytes per row and skew it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8;
    GLenum layout = format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED;
    // A null pointer still allocates storage of this size, with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, GL_UNSIGNED_BYTE,
                 pixels ? flipped.data() : nullptr);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps. None are made here, so without this setting
    // the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _size = glm::ivec2(width, height);
    _format = format;
    return true;
}

bool Texture::LoadPng(const std::string& path, bool smooth) {
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels; n only receives the count found in the file.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot load '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return false;
    }
    bool ok = Create(w, h, TextureFormat::Rgba8, data, smooth);
    // Create has finished with the decoded pixels by now, so they are freed whether it succeeded
    // or not.
    stbi_image_free(data);
    return ok;
}

void Texture::Release() {
    if (_id && GlContext::IsCurrent()) glDeleteTextures(1, &_id);
    _id = 0;
    _size = glm::ivec2(0);
}

} // namespace engine
