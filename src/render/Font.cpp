/*
 * Turns a TrueType font into one atlas of distance fields plus the metrics for laying out text.
 * Loading checks the bytes, then gives each visible glyph its metrics and a reserved atlas cell;
 * the texels are baked at once or later, by text or by count. Texture coordinates are therefore
 * final before any baking. Baking widens a range of changed atlas rows, which TakeChangedRows
 * hands over and clears. The font data stays in memory until the last pending glyph is baked.
 */
#include "render/Font.h"

#include "engine/core/BoundedFileReader.h"
#include "render/GlyphField.h"
#include "render/TrueTypeCheck.h"

#include <stb_truetype.h>

#include <algorithm>

namespace Render {

// The font file and what stb_truetype reads from it, for the glyphs still to be baked.
class Font::Source {
public:
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must not be
    // resized or replaced once info is initialised.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

Font::Font() = default;
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error, Baking baking) {
    // Far more than any font a game ships; a bigger file is no font of ours.
    constexpr std::size_t kMaxFontBytes = 32u * 1024u * 1024u;
    const Engine::BoundedFileReader::Result read = Engine::BoundedFileReader::Read(file, kMaxFontBytes);
    const std::optional<std::string>& text = read.text;
    if (!text) {
        error = "the font file \"" + file.string() + "\" cannot be read";
        return nullptr;
    }
    return FromBytes(*text, file.string(), error, baking);
}

std::unique_ptr<Font> Font::FromBytes(std::string_view fontBytes, const std::string& name, std::string& error,
                                      Baking baking) {
    // This comes before any stb_truetype call because that library does not range-check the
    // offsets it reads from a font.
    if (const std::string fault = TrueTypeCheck::Fault(fontBytes); !fault.empty()) {
        error = "the font file \"" + name + "\" cannot be used: " + fault;
        return nullptr;
    }
    auto source = std::make_unique<Source>();
    source->bytes.assign(fontBytes.begin(), fontBytes.end());
    const std::vector<unsigned char>& bytes = source->bytes;
    stbtt_fontinfo& info = source->info;
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        error = "the font file \"" + name + "\" is not a TrueType font";
        return nullptr;
    }

    auto font = std::unique_ptr<Font>(new Font());
    // Maps the height from ascent to descent onto kBakeSize pixels; every metric below is in those
    // pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    source->scale = scale;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * scale;
    font->descent_ = static_cast<float>(descent) * scale;
    font->lineGap_ = static_cast<float>(lineGap) * scale;

    font->atlasWidth_ = 1024;
    font->atlasHeight_ = 512;
    font->atlas_.assign(static_cast<std::size_t>(font->atlasWidth_ * font->atlasHeight_), 0);
    // Shelf packing, one texel of air between glyphs. A glyph's field covers its bitmap box widened by
    // the spread on every side (as GlyphField makes it); an empty box has no field.
    int penX = 1, penY = 1, shelf = 0;
    for (char32_t c = kFirst; c <= kLast; ++c) {
        const std::size_t index = c - kFirst;
        Glyph& glyph = font->glyphs_[index];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, static_cast<int>(c), scale, scale, 0.0f, 0.0f, &x0, &y0,
                                            &x1, &y1);
        // A glyph such as the space keeps its advance but takes no cell and is never pending.
        if (x0 == x1 || y0 == y1)
            continue;
        // With a spread of 4, a box from 1 to 11 gives a field 18 wide that starts at -3.
        const int w = x1 - x0 + 2 * kSpread;
        const int h = y1 - y0 + 2 * kSpread;
        const int xoff = x0 - kSpread;
        const int yoff = y0 - kSpread;
        // Starting a new shelf cannot help a glyph wider than the atlas, so it is refused before
        // packing.
        if (w + 2 > font->atlasWidth_ || h + 2 > font->atlasHeight_) {
            error = "the font file \"" + name + "\" has a glyph too large for the atlas";
            return nullptr;
        }
        // The next shelf starts one texel below the tallest cell of this one: from row 1 with a
        // tallest cell of 40, at row 42.
        if (penX + w + 1 > font->atlasWidth_) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        if (penY + h + 1 > font->atlasHeight_) {
            error = "the font atlas is too small for \"" + name + "\"";
            return nullptr;
        }
        glyph.visible = true;
        glyph.x0 = static_cast<float>(xoff);
        glyph.y0 = static_cast<float>(yoff);
        glyph.x1 = static_cast<float>(xoff + w);
        glyph.y1 = static_cast<float>(yoff + h);
        glyph.u0 = static_cast<float>(penX) / static_cast<float>(font->atlasWidth_);
        glyph.v0 = static_cast<float>(penY) / static_cast<float>(font->atlasHeight_);
        glyph.u1 = static_cast<float>(penX + w) / static_cast<float>(font->atlasWidth_);
        glyph.v1 = static_cast<float>(penY + h) / static_cast<float>(font->atlasHeight_);
        // pending_ must equal the number of cells marked pending, since Bake releases the source
        // when it reaches zero.
        font->cells_[index] = Cell{penX, penY, w, h, true};
        ++font->pending_;
        penX += w + 1;
        shelf = std::max(shelf, h);
    }
    // Handed over before baking, because Bake reads the font through source_.
    font->source_ = std::move(source);
    if (baking == Baking::AtLoad)
        font->BakeSome(static_cast<int>(kCount));
    return font;
}

void Font::Bake(std::size_t index) {
    Cell& cell = cells_[index];
    // Also keeps a repeated request from reaching source_ after its release.
    if (!cell.pending)
        return;
    cell.pending = false;
    const GlyphField field = GlyphField::Compute(
        source_->info, source_->scale, stbtt_FindGlyphIndex(&source_->info, static_cast<int>(kFirst + index)),
        kSpread, 128, kValuePerTexel);
    if (!field.texels.empty()) {
        // Clipped to the cell, so that a larger field cannot overwrite its neighbours.
        for (int y = 0; y < std::min(field.height, cell.height); ++y)
            std::copy_n(field.texels.begin() + static_cast<std::ptrdiff_t>(y) * field.width,
                        std::min(field.width, cell.width),
                        atlas_.begin() + static_cast<std::ptrdiff_t>((cell.y + y) * atlasWidth_ + cell.x));
        // The range is half open and empty when both ends are equal. From empty, a cell at row 42
        // of height 40 gives 42 to 82; another at row 1 of height 38 then makes it 1 to 82.
        changedFirst_ = changedFirst_ == changedLast_ ? cell.y : std::min(changedFirst_, cell.y);
        changedLast_ = std::max(changedLast_, cell.y + cell.height);
    }
    if (--pending_ == 0)
        source_.reset();
}

void Font::BakeFor(std::string_view text) {
    // A line break shows nothing; any other byte outside the atlas's range (a control character, a
    // part of a longer UTF-8 sequence) shows as '?'.
    for (const char c : text) {
        if (pending_ == 0)
            return;
        const auto byte = static_cast<unsigned char>(c);
        // Each byte is looked up alone, so a two-byte UTF-8 character asks for '?' twice and the
        // second request does nothing.
        if (byte != '\n')
            Bake(byte >= kFirst && byte <= kLast ? byte - kFirst : U'?' - kFirst);
    }
}

// Bakes in code point order; only glyphs still pending use up the count, so repeated small calls
// can spread the work.
void Font::BakeSome(int count) {
    for (std::size_t index = 0; index < kCount && count > 0 && pending_ > 0; ++index)
        if (cells_[index].pending) {
            Bake(index);
            --count;
        }
}

std::optional<std::pair<int, int>> Font::TakeChangedRows() {
    if (changedFirst_ == changedLast_)
        return std::nullopt;
    const std::pair<int, int> rows(changedFirst_, changedLast_);
    // Both ends return to zero, or the old last row would stretch the next range.
    changedFirst_ = changedLast_ = 0;
    return rows;
}

const Font::Glyph& Font::Find(char32_t codePoint) const {
    // The substitution also keeps the index below within glyphs_.
    if (codePoint < kFirst || codePoint > kLast)
        codePoint = U'?';
    return glyphs_[codePoint - kFirst];
}

} // namespace Render
