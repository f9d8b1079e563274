/*
 * The pixels are read back from GL once, turned upright and made opaque, and then serve both the
 * PNG writer and single-pixel lookups. Capture sets up the layout the other two methods rely on:
 * four bytes a pixel, no padding between rows, top row first.
 */
#include "render/Screenshot.h"

#include "render/Gl.h"
#include <glm/common.hpp>
#include <stb_image_write.h>

#include <algorithm>

namespace Render {

Screenshot Screenshot::Capture(glm::ivec2 size) {
    Screenshot shot;
    // A negative size would turn into a huge count in the casts below, so it becomes 0 and ends in
    // the early return.
    shot.size = glm::max(size, glm::ivec2(0));
    const std::size_t row = static_cast<std::size_t>(shot.size.x) * 4;
    shot.rgba.resize(row * static_cast<std::size_t>(shot.size.y));
    if (shot.rgba.empty())
        return shot;
    // Rows must arrive unpadded: at an alignment of 8, a width of 3 would take 16 bytes a row
    // instead of 12 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shot.size.x, shot.size.y, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    // GL's rows run bottom up.
    for (int y = 0; y < shot.size.y / 2; ++y)
        std::swap_ranges(
            shot.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
            shot.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
            shot.rgba.begin() +
                static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(shot.size.y - 1 - y)));
    // The window's alpha means nothing on a picture: make it opaque.
    for (std::size_t i = 3; i < shot.rgba.size(); i += 4)
        shot.rgba[i] = 255;
    return shot;
}

bool Screenshot::WritePng(const std::filesystem::path& file, std::string& error) const {
    if (size.x <= 0 || size.y <= 0) {
        error = "there is no picture to write to \"" + file.string() + "\"";
        return false;
    }
    if (stbi_write_png(file.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        error = "cannot write the picture \"" + file.string() + "\"";
        return false;
    }
    return true;
}

std::uint32_t Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y)
        return 0;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    // Red lands in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
    return static_cast<std::uint32_t>(rgba[i]) << 24 | static_cast<std::uint32_t>(rgba[i + 1]) << 16 |
           static_cast<std::uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

} // namespace Render
