#pragma once

#include "render/Screenshot.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>

namespace Host {

// The game's icon, drawn by the game's own renderer from the content pack's own art: the player's
// fighter standing on a spot, under the pack's sky, cut to a rounded square with transparent corners.
// Every front-end's icons (the desktop's hicolor set and window icon, the web page's icons) come from
// here, so they are one picture at every size. A maskable icon (for platforms that cut their own
// shape out of it) is the same scene filling the whole square, seen from further away so that the
// fighters stand inside the central circle of 80 % of the side that every such shape keeps.
class AppIcon {
public:
    static constexpr int kMinSize = 16;
    static constexpr int kMaxSize = 1024;
    // The share of the side a maskable icon's safe circle spans.
    static constexpr float kSafeCircleShare = 0.8f;

    enum class Shape { RoundedSquare, Maskable };

    // The framebuffer Draw needs for an icon of `size` pixels: the picture is drawn this much larger
    // and reduced, so that small icons are smooth.
    static glm::ivec2 RenderSize(int size);

    // Draws the icon of `size` × `size` pixels (kMinSize..kMaxSize) into the current GL ES 3 context,
    // whose framebuffer must be at least RenderSize(size), and reads it back. False with the reason
    // when the pack does not load or the renderer cannot start. No game may be running meanwhile
    // (one runtime exists at a time).
    static bool Draw(const std::filesystem::path& contentDir, const std::filesystem::path& fontFile, int size,
                     Render::Screenshot& icon, std::string& error, Shape shape = Shape::RoundedSquare);

    // Averages blocks of `factor` × `factor` pixels into one (colours weighted by their alpha).
    static Render::Screenshot Reduce(const Render::Screenshot& picture, int factor);
    // Makes the pixels outside a rounded square (corners of radius 1/5 of the side) transparent. The
    // picture is to be reduced by `factor`: the margin is 1/32 of the icon's side rounded to whole icon
    // pixels, so that no edge of a small icon is half transparent.
    static void CutRoundedSquare(Render::Screenshot& picture, int factor = 1);
    // Raises each colour's difference from its 3×3 neighbourhood (weighted by cover) by `amount`: an
    // unsharp mask. Alpha stays.
    static void Sharpen(Render::Screenshot& picture, float amount);
};

} // namespace Host
