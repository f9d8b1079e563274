#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Render {

// A TrueType font baked into a signed-distance atlas (one byte a texel, 128 on the outline), so that
// one atlas draws crisp text at every size and outlines come for free.
//
// Every glyph's place in the atlas and its metrics are known once the font is loaded. The distance
// fields themselves are computed at load time, or, where the first frame matters more (the page),
// on demand: each glyph when a text first needs it, the rest a few at a time later on. Either way a
// glyph's texels are the same and in the same place; only when they are computed differs.
class Font {
public:
    // The size glyphs are baked at; metrics below are in pixels of this size.
    static constexpr float kBakeSize = 48.0f;
    // Distance field spread: texels outside the outline before the field reaches 0.
    static constexpr int kSpread = 8;
    // Field value lost per texel of distance (0..255 scale).
    static constexpr float kValuePerTexel = 128.0f / kSpread;

    enum class Baking { AtLoad, OnDemand };

    struct Glyph {
        // Quad corners relative to the pen on the baseline (y down), in baked pixels.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates, 0..1.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool visible = false;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the font file and places its glyphs; null with a message when the file is missing or not
    // a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error,
                                      Baking baking = Baking::AtLoad);
    // The same from the file's bytes; `name` names the font in the message. A font TrueTypeCheck
    // refuses never reaches the rasteriser.
    static std::unique_ptr<Font> FromBytes(std::string_view bytes, const std::string& name,
                                           std::string& error, Baking baking = Baking::AtLoad);

    // The glyph of a code point; characters the atlas lacks draw as '?'.
    const Glyph& Find(char32_t codePoint) const;
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

    // Computes the fields of the glyphs this UTF-8 text shows that are not in the atlas yet.
    void BakeFor(std::string_view text);
    // Computes the fields of at most `count` glyphs not in the atlas yet, lowest code point first.
    void BakeSome(int count);
    bool Baked() const { return pending_ == 0; }
    // The atlas rows [first, last) written since the last call, if any.
    std::optional<std::pair<int, int>> TakeChangedRows();

private:
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 126;
    static constexpr std::size_t kCount = kLast - kFirst + 1;

    class Source;
    struct Cell {
        int x = 0, y = 0, width = 0, height = 0;
        bool pending = false;
    };

    Font();
    void Bake(std::size_t index);

    std::array<Glyph, kCount> glyphs_{};
    std::array<Cell, kCount> cells_{};
    std::size_t pending_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
    int changedFirst_ = 0, changedLast_ = 0;
    // The font file, kept while glyphs are still to be baked.
    std::unique_ptr<Source> source_;
};

} // namespace Render
