#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Render {

// A TrueType font baked once into a signed-distance atlas (one byte a texel, 128 on the outline),
// so that one atlas draws crisp text at every size and outlines come for free.
class Font {
public:
    // The size glyphs are baked at; metrics below are in pixels of this size.
    static constexpr float kBakeSize = 48.0f;
    // Distance field spread: texels outside the outline before the field reaches 0.
    static constexpr int kSpread = 8;
    // Field value lost per texel of distance (0..255 scale).
    static constexpr float kValuePerTexel = 128.0f / kSpread;

    struct Glyph {
        // Quad corners relative to the pen on the baseline (y down), in baked pixels.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates, 0..1.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool visible = false;
    };

    // Reads and bakes the font file; null with a message when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);

    // The glyph of a code point; characters the atlas lacks draw as '?'.
    const Glyph& Find(char32_t codePoint) const;
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

private:
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 126;

    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
};

} // namespace Render
