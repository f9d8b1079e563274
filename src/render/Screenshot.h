#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Render {

// The pixels of the current GL framebuffer, RGBA, top row first.
struct Screenshot {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> rgba;

    // Reads the framebuffer (call before the swap).
    static Screenshot Capture(glm::ivec2 size);
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

    // Colour at a pixel (top-left origin); transparent black outside.
    std::uint32_t At(int x, int y) const;
};

} // namespace Render
