/*
 * Computes glyph distance fields with Render::GlyphField and compares them with what stb_truetype
 * makes from the same font, scale and settings. Each parameter set reloads the font in the
 * fixture, then walks its code points. Box, offsets and bytes must match exactly, with no
 * tolerance.
 */
#include "render/GlyphField.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FieldCase {
    float pixelHeight;
    int padding;
    std::uint8_t onEdge;
    float valuePerTexel;
    std::u32string codePoints;
};

// Includes the space, whose lack of an outline exercises the branch without a field.
std::u32string Printable() {
    std::u32string all;
    for (char32_t c = 32; c <= 126; ++c)
        all += c;
    return all;
}

class RenderGlyphField : public ::testing::TestWithParam<FieldCase> {
protected:
    void SetUp() override {
        std::ifstream file(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf",
                           std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ASSERT_TRUE(stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0)));
    }
    // info_ points into these bytes rather than copying them, so they must stay alive and
    // unresized after stbtt_InitFont.
    std::vector<unsigned char> bytes_;
    stbtt_fontinfo info_{};
};

// The bundled font's glyphs at the atlas's size and settings, and at others (other rounding of the
// outline, another clamp and so another reach), against the rasteriser's own field.
TEST_P(RenderGlyphField, EveryTexelIsTheRasterisersOwn) {
    const FieldCase& c = GetParam();
    const float scale = stbtt_ScaleForPixelHeight(&info_, c.pixelHeight);
    for (const char32_t codePoint : c.codePoints) {
        const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codePoint));
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // stb allocates the field, so it goes back through stbtt_FreeSDF; a null result never
        // reaches the deleter.
        const std::unique_ptr<unsigned char, void (*)(unsigned char*)> expected(
            stbtt_GetGlyphSDF(&info_, scale, glyph, c.padding, c.onEdge, c.valuePerTexel, &w, &h, &xoff,
                              &yoff),
            [](unsigned char* sdf) { stbtt_FreeSDF(sdf, nullptr); });
        const Render::GlyphField field =
            Render::GlyphField::Compute(info_, scale, glyph, c.padding, c.onEdge, c.valuePerTexel);
        SCOPED_TRACE("code point " + std::to_string(codePoint));
        // stb returns null for a glyph without an outline; w and h then describe no bitmap, so
        // only emptiness is compared.
        if (!expected) {
            EXPECT_TRUE(field.texels.empty());
            continue;
        }
        EXPECT_EQ(std::tie(field.width, field.height, field.xoff, field.yoff), std::tie(w, h, xoff, yoff));
        const std::vector<std::uint8_t> want(expected.get(), expected.get() + w * h);
        EXPECT_EQ(field.texels, want);
    }
}

// Outside the outline values reach 0 after onEdge / valuePerTexel texels: 128 / 16 = 8, just the
// padding; 180 / 40 = 4.5, beyond the padding of 4; 60 / 7.5 = 8, well within 12.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderGlyphField,
                         ::testing::Values(FieldCase{48.0f, 8, 128, 16.0f, Printable()},
                                           FieldCase{21.0f, 4, 180, 40.0f, Printable()},
                                           FieldCase{97.0f, 12, 60, 7.5f, U"@&%gQW8s?\u00e9\u00df"}));

} // namespace
