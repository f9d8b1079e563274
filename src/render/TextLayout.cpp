/*
 * Text becomes glyph rectangles in two passes. BreakLines first cuts the text into byte ranges and
 * measures them, because the block's height and each line's width must be known before anything
 * can be aligned; Layout then walks the ranges again and emits a quad for each visible glyph. Both
 * passes decode through Next and scale advances by the requested size over the font's bake size,
 * so measured and drawn widths agree. The line table is a fixed array on the stack.
 */
#include "render/TextLayout.h"

#include "render/Font.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Render {

namespace {

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed byte reads as '?'.
char32_t Next(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return U'?';
    }
    // The whole sequence must fit: with the lead at size - 2 and two bytes to follow, i + 2 equals
    // the size, so the rest of the text reads as a single '?'.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        i = text.size();
        return U'?';
    }
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // A cut-off sequence reads as one unknown character.
            i += static_cast<std::size_t>(k);
            return U'?';
        }
        // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
        // U+00E9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// A byte range [begin, end) of the text; the width is filled in once the trailing blanks are cut.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

float Advance(const Font& font, std::string_view text, std::size_t begin, std::size_t end, float scale) {
    float width = 0.0f;
    for (std::size_t i = begin; i < end;)
        width += font.Find(Next(text, i)).advance * scale;
    return width;
}

// Breaks the text into lines: at every "\n", and, when wrapping, before a word that would overflow.
int BreakLines(const Font& font, std::string_view text, float scale, float maxWidth, bool wrap,
               std::array<Line, TextLayout::kMaxLines>& lines) {
    int count = 0;
    std::size_t start = 0;
    // start may equal the size, so text ending in a line break gets a last empty line, which
    // counts towards the block's height. Paragraphs that come after the table is full are left
    // out.
    while (start <= text.size() && count < TextLayout::kMaxLines) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        std::size_t lineBegin = start;
        if (wrap) {
            // Greedy wrap at spaces inside this paragraph.
            std::size_t lastBreak = std::string_view::npos;
            float width = 0.0f;
            // Wrapping stops one entry short of the table, which leaves room for the rest of the
            // paragraph to be stored unbroken below.
            for (std::size_t i = lineBegin; i < stop && count < TextLayout::kMaxLines - 1;) {
                const std::size_t at = i;
                const char32_t c = Next(text, i);
                if (c == U' ')
                    lastBreak = at;
                width += font.Find(c).advance * scale;
                // With advances of 10 and a limit of 35, "aa bb" reaches 40 at the first b, so the
                // line ends at the space (2) and measuring restarts at 3. A word with no space
                // before it on its line stays whole and overflows.
                if (width > maxWidth && lastBreak != std::string_view::npos && lastBreak > lineBegin) {
                    lines[static_cast<std::size_t>(count++)] = {lineBegin, lastBreak, 0.0f};
                    lineBegin = lastBreak + 1;
                    i = lineBegin;
                    width = 0.0f;
                    lastBreak = std::string_view::npos;
                }
            }
        }
        lines[static_cast<std::size_t>(count++)] = {lineBegin, stop, 0.0f};
        if (stop == text.size())
            break;
        start = stop + 1;
    }
    for (int k = 0; k < count; ++k) {
        Line& line = lines[static_cast<std::size_t>(k)];
        // A trailing carriage return or space takes no room.
        while (line.end > line.begin && (text[line.end - 1] == '\r' || text[line.end - 1] == ' '))
            --line.end;
        line.width = Advance(font, text, line.begin, line.end, scale);
    }
    return count;
}

} // namespace

// Trailing spaces count here, while BreakLines cuts them before measuring.
float TextLayout::LineWidth(const Font& font, std::string_view text, float pixelSize) {
    return Advance(font, text, 0, text.size(), pixelSize / Font::kBakeSize);
}

Engine::ScreenRect TextLayout::Layout(const Font& font, std::string_view text, float pixelSize,
                                      const Engine::ScreenRect& rect, Engine::TextAnchor anchor, bool wrap,
                                      std::vector<GlyphQuad>& out) {
    Engine::ScreenRect covered{rect.Center().x, rect.Center().y, 0.0f, 0.0f};
    if (text.empty() || pixelSize <= 0.0f)
        return covered;
    const float scale = pixelSize / Font::kBakeSize;
    std::array<Line, kMaxLines> lines{};
    const int count = BreakLines(font, text, scale, rect.width, wrap, lines);

    const int a = static_cast<int>(anchor);
    // Anchors 0 to 8 run row by row: 5 gives row 1, column 2, the middle right. Other values
    // centre the block both ways.
    const int row = a >= 0 && a <= 8 ? a / 3 : 1;
    const int column = a >= 0 && a <= 8 ? a % 3 : 1;
    const float lineHeight = font.LineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(count);
    float top = rect.y;
    if (row == 1)
        top = rect.y + (rect.height - blockHeight) * 0.5f;
    else if (row == 2)
        top = rect.y + rect.height - blockHeight;

    // The bounds start inside out, so if no glyph is visible the test at the end fails and the
    // empty rectangle at the centre is returned.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < count; ++k) {
        const Line& line = lines[static_cast<std::size_t>(k)];
        float x = rect.x;
        if (column == 1)
            x = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2)
            x = rect.x + rect.width - line.width;
        const float baseline = top + lineHeight * static_cast<float>(k) + font.Ascent() * scale;
        for (std::size_t i = line.begin; i < line.end;) {
            const Font::Glyph& g = font.Find(Next(text, i));
            if (g.visible) {
                GlyphQuad quad;
                quad.min = {x + g.x0 * scale, baseline + g.y0 * scale};
                quad.max = {x + g.x1 * scale, baseline + g.y1 * scale};
                quad.uvMin = {g.u0, g.v0};
                quad.uvMax = {g.u1, g.v1};
                out.push_back(quad);
                // The outline's spread is not ink: the covered box shrinks by it.
                const float pad = static_cast<float>(Font::kSpread) * scale;
                lo = glm::min(lo, quad.min + pad);
                hi = glm::max(hi, quad.max - pad);
            }
            x += g.advance * scale;
        }
    }
    if (hi.x >= lo.x && hi.y >= lo.y)
        covered = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return covered;
}

} // namespace Render
