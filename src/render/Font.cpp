#include "render/Font.h"

#include "engine/core/BoundedFileReader.h"

#include <stb_truetype.h>

#include <algorithm>

namespace Render {

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    // Far more than any font a game ships; a bigger file is no font of ours.
    constexpr std::size_t kMaxFontBytes = 32u * 1024u * 1024u;
    const Engine::BoundedFileReader::Result read = Engine::BoundedFileReader::Read(file, kMaxFontBytes);
    const std::optional<std::string>& text = read.text;
    if (!text) {
        error = "the font file \"" + file.string() + "\" cannot be read";
        return nullptr;
    }
    const std::vector<unsigned char> bytes(text->begin(), text->end());
    stbtt_fontinfo info{};
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        error = "the font file \"" + file.string() + "\" is not a TrueType font";
        return nullptr;
    }

    auto font = std::unique_ptr<Font>(new Font());
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(lineGap) * scale;

    font->atlasWidth_ = 1024;
    font->atlasHeight_ = 512;
    font->atlas_.assign(static_cast<std::size_t>(font->atlasWidth_ * font->atlasHeight_), 0);
    // Shelf packing, one texel of air between glyphs.
    int penX = 1, penY = 1, shelf = 0;
    for (char32_t c = kFirst; c <= kLast; ++c) {
        Glyph& glyph = font->glyphs_[c - kFirst];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(c), kSpread, 128,
                                                   kValuePerTexel, &w, &h, &xoff, &yoff);
        if (sdf == nullptr)
            continue;
        if (penX + w + 1 > font->atlasWidth_) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        if (penY + h + 1 > font->atlasHeight_) {
            stbtt_FreeSDF(sdf, nullptr);
            error = "the font atlas is too small for \"" + file.string() + "\"";
            return nullptr;
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(sdf + y * w, w,
                        font->atlas_.begin() +
                            static_cast<std::ptrdiff_t>((penY + y) * font->atlasWidth_ + penX));
        stbtt_FreeSDF(sdf, nullptr);
        glyph.visible = true;
        glyph.x0 = static_cast<float>(xoff);
        glyph.y0 = static_cast<float>(yoff);
        glyph.x1 = static_cast<float>(xoff + w);
        glyph.y1 = static_cast<float>(yoff + h);
        glyph.u0 = static_cast<float>(penX) / static_cast<float>(font->atlasWidth_);
        glyph.v0 = static_cast<float>(penY) / static_cast<float>(font->atlasHeight_);
        glyph.u1 = static_cast<float>(penX + w) / static_cast<float>(font->atlasWidth_);
        glyph.v1 = static_cast<float>(penY + h) / static_cast<float>(font->atlasHeight_);
        penX += w + 1;
        shelf = std::max(shelf, h);
    }
    return font;
}

const Font::Glyph& Font::Find(char32_t codePoint) const {
    if (codePoint < kFirst || codePoint > kLast)
        codePoint = U'?';
    return glyphs_[codePoint - kFirst];
}

} // namespace Render
