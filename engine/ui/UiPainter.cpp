#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiPainter::SetRenderer(Renderer& renderer) {
    if (_renderer != &renderer) _sprites.clear();
    _renderer = &renderer;
}

void UiPainter::Rect(const PixelRect& rect, const glm::vec4& colour, float cornerRadius) {
    if (colour.a <= 0.0f) return;
    _renderer->DrawRect(rect, colour, cornerRadius);
}

TextureId UiPainter::SpriteTexture(const std::string& path) {
    auto it = _sprites.find(path);
    if (it != _sprites.end()) return it->second;
    std::filesystem::path file(path);
    if (file.is_relative() && !_root.empty()) file = _root / file;
    // The failure (logged by the loader) is remembered too: one line, not one a frame.
    TextureId id = _renderer->LoadTexture(file.string());
    _sprites.emplace(path, id);
    return id;
}

void UiPainter::Sprite(const std::string& path, const PixelRect& rect, const glm::vec4& colour, float cornerRadius) {
    if (colour.a <= 0.0f) return;
    TextureId texture = SpriteTexture(path);
    if (texture == NO_TEXTURE) _renderer->DrawRect(rect, colour, cornerRadius);
    else _renderer->DrawImage(texture, rect, colour);
}

void UiPainter::Text(std::string_view text, bool bold, float pixelSize, const PixelRect& rect, HorizontalAlign h,
                     VerticalAlign v, const glm::vec4& colour, float outlinePixels, const glm::vec4& outlineColour) {
    if (colour.a <= 0.0f || text.empty()) return;
    // Glyph atlases are baked per whole pixel size; rounding keeps a resize from baking dozens.
    float size = std::max(1.0f, std::round(pixelSize));
    _renderer->DrawText(bold ? _renderer->BoldFont() : _renderer->RegularFont(), text, size, rect, h, v, colour, true,
                        outlinePixels, outlineColour);
}

} // namespace engine
