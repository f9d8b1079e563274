#pragma once

#include "engine/ui/ScreenRect.h"
#include "engine/ui/TextAnchor.h"
#include "render/GlyphQuad.h"

#include <string_view>
#include <vector>

namespace Render {

class Font;

// Places a text's glyphs in a rectangle: "\n" breaks lines, lines too wide for the rectangle wrap
// at spaces, and the anchor aligns the block vertically and each line horizontally. Text is UTF-8.
// Appends to `out` (reserve it: laying out allocates nothing while it has room) and returns the
// rectangle the glyphs cover (empty for blank text).
class TextLayout {
public:
    static constexpr int kMaxLines = 64;

    static Engine::ScreenRect Layout(const Font& font, std::string_view text, float pixelSize,
                                     const Engine::ScreenRect& rect, Engine::TextAnchor anchor, bool wrap,
                                     std::vector<GlyphQuad>& out);

    // The width of one line of text (no line breaks) at this size.
    static float LineWidth(const Font& font, std::string_view text, float pixelSize);
};

} // namespace Render
