#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// What the game's texts can hold: ASCII, Latin-1 and the typographic punctuation (dashes,
// quotes, bullet, ellipsis). Anything else draws as '?'.
struct GlyphRange {
    uint32_t first;
    int count;
};
constexpr GlyphRange RANGES[] = {{32, 95}, {160, 96}, {0x2010, 24}, {0x20AC, 1}};
constexpr uint32_t FALLBACK = '?';
constexpr int MAX_BAKED_SIZE = 256;

bool Covered(uint32_t cp) {
    for (const auto& r : RANGES) {
        if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) return true;
    }
    return false;
}

// Decodes UTF-8 into out (replacing what it held); malformed bytes become the fallback glyph
// rather than stopping the text.
void Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(FALLBACK);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(FALLBACK);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// Where the first font in the bytes starts (a collection holds several), or -1 unless its table
// directory and its tables all lie inside the bytes: stb_truetype trusts the offsets it reads, so
// a truncated or foreign file must not reach it.
int FirstFontOffset(const uint8_t* data, size_t size) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(data[at] << 8 | data[at + 1]); };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (size < 16) return -1;
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || static_cast<size_t>(offset) + 12 > size) return -1;
    size_t tables = u16(offset + 4);
    if (offset + 12 + 16 * tables > size) return -1;
    for (size_t i = 0; i < tables; ++i) {
        size_t entry = offset + 12 + 16 * i;
        if (uint64_t{u32(entry + 8)} + u32(entry + 12) > size) return -1;
    }
    return offset;
}

} // namespace

struct Font::Atlas {
    Texture texture;
    glm::ivec2 size{0};
    std::vector<uint32_t> codepoints;     // the glyphs baked, rising
    std::vector<stbtt_packedchar> glyphs; // one for each of codepoints

    const stbtt_packedchar* Find(uint32_t cp) const {
        auto it = std::lower_bound(codepoints.begin(), codepoints.end(), cp);
        return it != codepoints.end() && *it == cp ? &glyphs[it - codepoints.begin()] : nullptr;
    }
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    ReleaseAtlases();
    _info.reset();
    _path.clear();
    auto info = std::make_unique<stbtt_fontinfo>();
    // stbtt_fontinfo points into the bytes, so they are opened where they will stay.
    bool ok = _file.Open(path);
    int offset = ok ? FirstFontOffset(_file.Data(), _file.Size()) : -1;
    if (offset < 0 || !stbtt_InitFont(info.get(), _file.Data(), offset)) {
        _file.Close();
        Log::Error("Font: cannot load '" + path + "'" + (ok ? ": not a font" : ""));
        return false;
    }
    _path = path;
    _info = std::move(info);
    stbtt_GetFontVMetrics(_info.get(), &_ascent, &_descent, &_lineGap);
    return true;
}

float Font::Scale(float pixelSize) const {
    return _info ? stbtt_ScaleForMappingEmToPixels(_info.get(), pixelSize) : 0.0f;
}
float Font::Ascent(float pixelSize) const { return _ascent * Scale(pixelSize); }
float Font::Descent(float pixelSize) const { return _descent * Scale(pixelSize); }
float Font::LineHeight(float pixelSize) const { return (_ascent - _descent + _lineGap) * Scale(pixelSize); }

float Font::Advance(uint32_t cp, uint32_t next, float scale) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(_info.get(), static_cast<int>(cp), &advance, &bearing);
    float a = advance * scale;
    if (next) a += stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(cp), static_cast<int>(next)) * scale;
    return a;
}

void Font::BreakLines(std::string_view utf8, float pixelSize, float maxWidth) const {
    std::vector<uint32_t>& cps = _codepoints;
    std::vector<Line>& lines = _lines;
    cps.clear();
    lines.assign(1, Line{});
    if (!_info) return;
    float scale = Scale(pixelSize);
    Decode(utf8, cps);
    for (auto& cp : cps) {
        if (cp != '\n' && !Covered(cp)) cp = FALLBACK;
    }
    auto widthOf = [&](size_t from, size_t to) {
        float w = 0.0f;
        for (size_t i = from; i < to; ++i) w += Advance(cps[i], i + 1 < to ? cps[i + 1] : 0, scale);
        return w;
    };
    size_t start = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        // One paragraph [start, i): fill lines word by word.
        if (!std::isfinite(maxWidth)) {
            lines.back() = {start, i};
        } else {
            size_t lineStart = start, lastBreak = start;
            for (size_t k = start; k <= i; ++k) {
                bool boundary = k == i || cps[k] == ' ';
                if (!boundary) continue;
                if (widthOf(lineStart, k) > maxWidth && lastBreak > lineStart) {
                    lines.back() = {lineStart, lastBreak};
                    lines.emplace_back();
                    lineStart = lastBreak + 1; // the space that broke the line is dropped
                }
                lastBreak = k;
            }
            lines.back() = {std::min(lineStart, i), i};
        }
        if (i < cps.size()) lines.emplace_back();
        start = i + 1;
    }
    for (auto& line : lines) line.width = widthOf(line.first, line.last);
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize, float maxWidth) const {
    if (!_info || utf8.empty()) return glm::vec2(0.0f);
    BreakLines(utf8, pixelSize, maxWidth);
    const std::vector<Line>& lines = _lines;
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, l.width);
    float h = (lines.size() - 1) * LineHeight(pixelSize) + Ascent(pixelSize) - Descent(pixelSize);
    return {w, h};
}

Font::Atlas* Font::AtlasFor(int pixelSize) {
    std::unique_ptr<Atlas>& atlas = _atlases[pixelSize];
    if (!atlas) atlas = std::make_unique<Atlas>();
    bool holds = atlas->texture.IsValid();
    for (size_t i = 0; holds && i < _codepoints.size(); ++i) {
        holds = _codepoints[i] == '\n' || atlas->Find(_codepoints[i]);
    }
    if (holds) return atlas.get();
    if (Bake(*atlas, pixelSize)) return atlas.get();
    Log::Error("Font: glyphs of '" + _path + "' at " + std::to_string(pixelSize) + " px do not fit an atlas");
    if (!atlas->texture.IsValid()) _atlases.erase(pixelSize);
    return nullptr;
}

bool Font::Bake(Atlas& atlas, int pixelSize) {
    // What the atlas held, the text's glyphs and, the first time, the digits: counters and
    // scores change digit by digit while they play, and should not bake again as they do.
    std::vector<uint32_t> wanted = atlas.codepoints;
    if (wanted.empty()) {
        for (uint32_t d = '0'; d <= '9'; ++d) wanted.push_back(d);
    }
    for (uint32_t cp : _codepoints) {
        if (cp != '\n') wanted.push_back(cp);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<int> asked(wanted.begin(), wanted.end());
    std::vector<stbtt_packedchar> glyphs(wanted.size());

    // Start from a square that the glyphs' rough area fits in, grow the height until they pack.
    float cell = pixelSize * 1.25f + 2.0f;
    int width = 64;
    while (width * width < cell * cell * 0.6f * static_cast<float>(wanted.size())) width *= 2;
    width = std::min(width, 4096);
    std::vector<uint8_t> pixels;
    for (int height = width / 2; height <= 4096; height *= 2) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.array_of_unicode_codepoints = asked.data();
        range.num_chars = static_cast<int>(asked.size());
        range.chardata_for_range = glyphs.data();
        int ok = stbtt_PackFontRanges(&pack, _file.Data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (!ok) continue;
        // The packer fills rows from the top; the rows below the lowest glyph are never drawn
        // from, and would be most of a tall atlas.
        int used = 1;
        for (const stbtt_packedchar& g : glyphs) used = std::max(used, static_cast<int>(g.y1));
        int rows = std::min(height, used);
        // Nearest filtering: glyphs are drawn at whole-pixel positions at their baked size.
        Texture texture;
        if (!texture.Create(width, rows, TextureFormat::R8, pixels.data(), false)) return false;
        // Glyphs queued earlier in this frame still point into the texture being replaced.
        if (atlas.texture.IsValid()) _retired.push_back(std::move(atlas.texture));
        atlas.texture = std::move(texture);
        atlas.size = glm::ivec2(width, rows);
        atlas.codepoints = std::move(wanted);
        atlas.glyphs = std::move(glyphs);
        return true;
    }
    return false;
}

const Texture* Font::Layout(std::string_view utf8, float pixelSize, const PixelRect& rect, HorizontalAlign h,
                            VerticalAlign v, bool wrap, std::vector<GlyphQuad>& out) {
    if (!_info || utf8.empty() || !(pixelSize >= 1.0f)) return nullptr;
    // Sizes past MAX_BAKED_SIZE are drawn stretched from its atlas: a phone's 3x screen asks for
    // much more when a big label grows in its punch animation, and every size asked for would
    // bake an atlas of its own.
    int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, MAX_BAKED_SIZE);
    BreakLines(utf8, pixelSize, wrap ? rect.width : std::numeric_limits<float>::infinity());
    Atlas* atlas = AtlasFor(baked);
    if (!atlas) return nullptr;
    float stretch = pixelSize / baked; // sizes between whole pixels reuse the nearest atlas

    const std::vector<Line>& lines = _lines;
    float lineHeight = LineHeight(pixelSize);
    float blockHeight = (lines.size() - 1) * lineHeight + Ascent(pixelSize) - Descent(pixelSize);
    float top = v == VerticalAlign::Top      ? rect.y + rect.height
                : v == VerticalAlign::Bottom ? rect.y + blockHeight
                                             : rect.y + (rect.height + blockHeight) * 0.5f;
    float baseline = top - Ascent(pixelSize);
    float scale = Scale(pixelSize);
    glm::vec2 texel = 1.0f / glm::vec2(atlas->size);

    for (const Line& line : lines) {
        float x = h == HorizontalAlign::Left    ? rect.x
                  : h == HorizontalAlign::Right ? rect.x + rect.width - line.width
                                                : rect.x + (rect.width - line.width) * 0.5f;
        x = std::round(x);
        float y = std::round(baseline);
        for (size_t i = line.first; i < line.last; ++i) {
            uint32_t cp = _codepoints[i];
            const stbtt_packedchar* g = atlas->Find(cp);
            if (g && g->x1 > g->x0) {
                GlyphQuad q;
                float left = std::round(x) + g->xoff * stretch;
                q.min = {left, y - g->yoff2 * stretch};
                q.max = {left + (g->xoff2 - g->xoff) * stretch, y - g->yoff * stretch};
                // Atlas rows run top-down in the bitmap; the texture's v = 0 is its bottom row.
                q.uvMin = {g->x0 * texel.x, 1.0f - g->y1 * texel.y};
                q.uvMax = {g->x1 * texel.x, 1.0f - g->y0 * texel.y};
                out.push_back(q);
            }
            x += Advance(cp, i + 1 < line.last ? _codepoints[i + 1] : 0, scale);
        }
        baseline -= lineHeight;
    }
    return &atlas->texture;
}

size_t Font::AtlasBytes() const {
    size_t bytes = 0;
    for (const auto& [size, atlas] : _atlases) bytes += static_cast<size_t>(atlas->size.x) * atlas->size.y;
    return bytes;
}

void Font::ReleaseRetiredAtlases() { _retired.clear(); }

void Font::ReleaseAtlases() {
    _atlases.clear();
    _retired.clear();
}

} // namespace engine
