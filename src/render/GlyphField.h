#pragma once

#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace Render {

// A glyph's signed distance field, texel for texel what stbtt_GetGlyphSDF computes (the same
// arithmetic, in the same order), without its search of every outline piece from every texel: the
// inside/outside crossings are found once a row, and a texel measures only the pieces close enough to
// change its value (beyond `padding` texels the field is clamped anyway).
class GlyphField {
public:
    int width = 0, height = 0;
    // The field's top-left corner relative to the pen on the baseline (y down), in texels.
    int xoff = 0, yoff = 0;
    std::vector<std::uint8_t> texels;

    // An empty field (no texels) for a glyph that draws nothing.
    static GlyphField Compute(const stbtt_fontinfo& info, float scale, int glyph, int padding,
                              std::uint8_t onEdge, float valuePerTexel);
};

} // namespace Render
