#pragma once
// A TrueType font (stb_truetype) and its glyph atlases, one GL_R8 atlas per pixel size. An atlas
// holds the glyphs drawn at its size (and the digits), baked the first time that size is drawn
// and baked again, with the new ones, when a text brings a glyph it lacks. Pixel size is the em size, the way UI text
// sizes were authored. Measuring and laying out need no GL, so headless UI layout can use them; only Layout's atlas
// needs a current context.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/MappedFile.h"
#include "engine/render/PixelRect.h"
#include "engine/render/TextAlign.h"
#include "engine/render/Texture.h"

struct stbtt_fontinfo;

namespace engine {

struct GlyphQuad {
    glm::vec2 min, max;     // pixels from the bottom-left
    glm::vec2 uvMin, uvMax; // in the atlas
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the font file (mapped, so only the tables and glyphs used become resident); writes
    // one error line and returns false, with no font loaded, if it is missing or not a font.
    bool Load(const std::string& path);
    bool IsLoaded() const { return _info != nullptr; }
    const std::string& Path() const { return _path; }

    float Ascent(float pixelSize) const;  // above the baseline, positive
    float Descent(float pixelSize) const; // below the baseline, negative
    float LineHeight(float pixelSize) const;

    // Width and height of the laid-out block. Lines break at '\n' and, with a finite maxWidth,
    // between words; a word longer than the line stays whole.
    glm::vec2 Measure(std::string_view utf8, float pixelSize,
                      float maxWidth = std::numeric_limits<float>::infinity()) const;

    // Places the glyphs of the text in rect and returns the atlas they come from (nullptr if
    // nothing can be drawn). Baseline and line starts are snapped to whole pixels so glyphs map
    // 1:1 onto the atlas and stay crisp.
    const Texture* Layout(std::string_view utf8, float pixelSize, const PixelRect& rect, HorizontalAlign h,
                          VerticalAlign v, bool wrap, std::vector<GlyphQuad>& out);

    size_t AtlasCount() const { return _atlases.size(); }
    size_t AtlasBytes() const; // the texels of every atlas
    // An atlas baked again leaves its old texture to the glyphs already queued with it: the
    // renderer lets them go here once its frame has been drawn.
    void ReleaseRetiredAtlases();
    void ReleaseAtlases();

private:
    struct Line {
        size_t first = 0, last = 0; // [first, last) of _codepoints
        float width = 0.0f;
    };
    struct Atlas;

    // Decodes the text into _codepoints and breaks it into _lines, in place of what they held:
    // both are kept between calls for their storage, so a label measured or laid out every
    // frame takes nothing from the heap once they have grown to it.
    void BreakLines(std::string_view utf8, float pixelSize, float maxWidth) const;
    float Advance(uint32_t cp, uint32_t next, float scale) const;
    float Scale(float pixelSize) const;
    // The atlas of that size, holding every glyph of _codepoints; nullptr if they do not fit.
    Atlas* AtlasFor(int pixelSize);
    bool Bake(Atlas& atlas, int pixelSize);

    std::string _path;
    MappedFile _file; // stbtt_fontinfo and the atlas packer read the font from here
    std::unique_ptr<stbtt_fontinfo> _info;
    int _ascent = 0, _descent = 0, _lineGap = 0;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
    std::vector<Texture> _retired;             // see ReleaseRetiredAtlases
    mutable std::vector<uint32_t> _codepoints; // BreakLines' results
    mutable std::vector<Line> _lines;
};

} // namespace engine
