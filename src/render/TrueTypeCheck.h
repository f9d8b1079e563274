#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Render {

// Checks a font file before the rasteriser reads it. The rasteriser trusts every offset and count it
// finds, so each structure it will read for the printable ASCII glyphs is looked at here first:
// the table directory; the head, hhea, maxp, hmtx, loca, cmap and glyf tables; the character map
// the rasteriser picks; each glyph's outline (points, flags, coordinates) and every part of a
// composite glyph, down to a bounded depth, with its transformed size, and a bounded number of
// vertices a glyph. Only TrueType outlines are taken (no CFF outlines, no collections).
class TrueTypeCheck {
public:
    // The first code point and the last one the game draws.
    static constexpr char32_t First = 32;
    static constexpr char32_t Last = 126;
    // How many composite glyphs may nest inside one another.
    static constexpr int MaxCompositeDepth = 8;

    // What is wrong with the font, or the empty text when the rasteriser may read it.
    static std::string Fault(std::string_view bytes);
};

} // namespace Render
