#pragma once
// The canvas's brush over the Renderer: rounded rectangles, sprites and text, queued into the
// renderer's current frame in the order they are asked for. Sprites are PNG files loaded once
// per path (a missing one is reported once and drawn as a plain rectangle from then on);
// relative paths are read from the content root.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class UiPainter {
public:
    // Forgets loaded sprites when pointed at another renderer (texture ids are per renderer).
    void SetRenderer(Renderer& renderer);
    void SetContentRoot(std::filesystem::path root) { _root = std::move(root); }
    Renderer& GetRenderer() const { return *_renderer; }

    void Rect(const PixelRect& rect, const glm::vec4& colour, float cornerRadius);
    // The sprite stretched over rect; a plain rectangle in its place when it cannot be loaded.
    void Sprite(const std::string& path, const PixelRect& rect, const glm::vec4& colour, float cornerRadius);
    void Text(std::string_view text, bool bold, float pixelSize, const PixelRect& rect, HorizontalAlign h,
              VerticalAlign v, const glm::vec4& colour, float outlinePixels = 0.0f,
              const glm::vec4& outlineColour = glm::vec4(0.0f));

    // The texture of a sprite path, loading it on first use; NO_TEXTURE when it cannot be loaded.
    TextureId SpriteTexture(const std::string& path);

private:
    Renderer* _renderer = nullptr;
    std::filesystem::path _root;
    std::unordered_map<std::string, TextureId> _sprites;
};

} // namespace engine
