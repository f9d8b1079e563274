/*
 * Runs the icon command with different options and checks its exit code, its error text and the
 * PNG it leaves on disk. Each test first opens a small offscreen window, so that a machine without
 * a GL context skips instead of failing, and closes it before the command runs. A written icon is
 * judged by its header alone, read from the first bytes of the file; no pixel is decoded.
 */
#include "cli/IconCommand.h"
#include "render/OffscreenGl.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

using TestSupport::TempPath;

struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int colourType = -1;
};

std::uint32_t BigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           bytes[3];
}

// The image header of a PNG file; a colour type of -1 when the file is not a PNG.
PngHeader ReadPngHeader(const std::filesystem::path& file) {
    // Byte 25 is the last one needed: 8 of signature, 8 of chunk length and type, 4 each of width
    // and height, then bit depth and colour type.
    std::array<unsigned char, 26> bytes{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A read that falls short sets the stream's fail state, so a missing or cut-off file is also
    // reported as colour type -1.
    if (!in || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return {};
    return {BigEndian(&bytes[16]), BigEndian(&bytes[20]), bytes[25]};
}

TEST(CliIcon, DrawsSquareRgbaIconsOfTheAskedSizes) {
    SPOTFIGHT_OPEN_OFFSCREEN(probe, glm::ivec2(16, 16));
    probe.reset();
    for (const auto& [size, maskable] : {std::pair{32, false}, std::pair{192, false}, std::pair{100, true}}) {
        SCOPED_TRACE(std::to_string(size) + (maskable ? " maskable" : ""));
        const std::filesystem::path png = TempPath("icon-" + std::to_string(size) + ".png");
        Cli::IconCommand::Options options;
        options.size = size;
        options.maskable = maskable;
        options.output = png.string();
        std::ostringstream err;
        ASSERT_EQ(Cli::IconCommand::Run(options, err), 0) << err.str();
        const PngHeader header = ReadPngHeader(png);
        EXPECT_EQ(header.width, static_cast<std::uint32_t>(size));
        EXPECT_EQ(header.height, static_cast<std::uint32_t>(size));
        EXPECT_EQ(header.colourType, 6) << "RGBA: the plain icon's corners are transparent";
        std::filesystem::remove(png);
    }
}

TEST(CliIcon, ABadPackOrOutputSaysWhat) {
    SPOTFIGHT_OPEN_OFFSCREEN(probe, glm::ivec2(16, 16));
    probe.reset();
    Cli::IconCommand::Options options;
    options.size = 32;
    options.content = "/nonexistent/pack";
    options.output = TempPath("icon-bad.png").string();
    std::ostringstream err;
    EXPECT_EQ(Cli::IconCommand::Run(options, err), 2);
    EXPECT_NE(err.str().find("does not load"), std::string::npos) << err.str();

    options.content.clear();
    options.output = "/nonexistent/dir/icon.png";
    // Emptied so that the next search cannot match text left by the first run.
    err.str("");
    EXPECT_EQ(Cli::IconCommand::Run(options, err), 1);
    EXPECT_NE(err.str().find("spotfight icon: "), std::string::npos) << err.str();
}

} // namespace
