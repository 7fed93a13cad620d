#!/usr/bin/env python3
"""Cuts a font down to the glyphs the game can draw, for the page's data package.

    subset_font.py FONT_CPP SOURCE.ttf OUT.ttf

The glyph ranges are read from the engine's own table (RANGES in engine/render/Font.cpp: ASCII,
Latin-1, the typographic punctuation and the euro sign; anything else draws as '?'), so the
page's fonts follow the engine when that table changes. Hinting goes: the engine rasterises
without it. Kerning stays: the engine applies it.
"""
import logging
import re
import sys

from fontTools import subset


def glyph_ranges(font_cpp):
    with open(font_cpp, encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"GlyphRange\s+RANGES\[\]\s*=\s*\{(.*?)\};", text, re.S)
    if not table:
        sys.exit(f"subset_font: no GlyphRange RANGES[] table in {font_cpp}")
    ranges = []
    for first, count in re.findall(r"\{\s*(0x[0-9A-Fa-f]+|\d+)\s*,\s*(0x[0-9A-Fa-f]+|\d+)\s*\}", table.group(1)):
        first, count = int(first, 0), int(count, 0)
        if count <= 0:
            sys.exit(f"subset_font: an empty glyph range at {first:#x} in {font_cpp}")
        ranges.append((first, count))
    if not ranges:
        sys.exit(f"subset_font: the RANGES table in {font_cpp} holds no ranges")
    return ranges


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font_cpp, source, out = sys.argv[1:]
    codepoints = {cp for first, count in glyph_ranges(font_cpp) for cp in range(first, first + count)}
    codepoints.add(ord("?"))  # the fallback glyph
    options = subset.Options()
    options.hinting = False
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]  # the names carry the font's licence
    options.notdef_outline = True
    options.drop_tables += ["MATH", "FFTM"]  # nothing the engine reads
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    missing = sorted(cp for cp in codepoints
                     if 0x20 <= cp and cp not in font.getBestCmap() and chr(cp).isprintable())
    subset.save_font(font, out, options)
    if missing:
        print(f"subset_font: {source} has no glyph for {len(missing)} of the engine's characters "
              f"(they draw as the font's empty box): {' '.join(f'U+{cp:04X}' for cp in missing[:12])}")


if __name__ == "__main__":
    main()
