/*
 * Feeds good fonts and damaged copies to TrueTypeCheck::Fault and Render::Font::FromBytes,
 * expecting no fault for the good ones and a stated reason for each damaged one. The helpers read
 * and write big-endian numbers at byte offsets and find tables through the font's own directory,
 * so a test can damage one field and leave the rest alone. Writes through them keep the string's
 * length, so offsets found earlier still hold while glyphs are rewritten. The last test changes
 * random bytes and accepts either outcome, as long as a refusal gives a reason.
 */
#include "render/TrueTypeCheck.h"
#include "render/Font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace {

using Render::TrueTypeCheck;

// A file that cannot be opened gives an empty string, with no error raised here.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Read on the first call and shared by reference afterwards, so a test that damages a font must
// work on a copy.
const std::string& BundledFont() {
    static const std::string bytes =
        ReadBytes(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf");
    return bytes;
}

// The printable ASCII glyphs of the bundled font alone, as the font fuzzer starts from.
const std::string& SmallFont() {
    static const std::string bytes =
        ReadBytes(std::string(SPOTFIGHT_SOURCE_DIR) + "/fuzz/seeds/font/ascii.ttf");
    return bytes;
}

// The casts keep a byte of 0x80 or more from being sign-extended into the upper bits. Bytes 0x01
// 0xF4 give 1 * 256 + 244 = 500.
std::uint32_t Get16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
std::uint32_t Get32(const std::string& b, std::size_t at) {
    return Get16(b, at) << 16 | Get16(b, at + 2);
}
void Put16(std::string& b, std::size_t at, std::uint32_t value) {
    b[at] = static_cast<char>(value >> 8);
    b[at + 1] = static_cast<char>(value);
}

// Where the table directory records the table of the tag.
std::size_t Record(const std::string& b, const char* tag) {
    // The directory has a 12-byte header, with the table count at byte 4, then records of 16
    // bytes: record 2 starts at 12 + 32 = 44.
    for (std::size_t i = 0; i < Get16(b, 4); ++i)
        if (b.compare(12 + 16 * i, 4, tag) == 0)
            return 12 + 16 * i;
    // This marks the test as failed but does not stop it, so the caller still needs an offset to
    // go on with.
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}
std::size_t Table(const std::string& b, const char* tag) {
    // A record is tag, checksum, offset and length, four bytes each, which puts the offset at byte
    // 8.
    return Get32(b, Record(b, tag) + 8);
}

// Calls `visit(glyph, begin, end)` with where each glyph's outline lies in the file.
void ForEachGlyph(std::string& b, const std::function<void(std::uint32_t, std::size_t, std::size_t)>& visit) {
    const std::size_t loca = Table(b, "loca");
    const std::size_t glyf = Table(b, "glyf");
    // Format 1 stores 32-bit locations. The short format stores half the offset in 16 bits, hence
    // the doubling below.
    const bool longOffsets = Get16(b, Table(b, "head") + 50) == 1;
    const auto at = [&](std::uint32_t i) {
        return glyf + (longOffsets ? Get32(b, loca + 4 * i) : Get16(b, loca + 2 * i) * 2);
    };
    // The location table has one entry more than there are glyphs, so the last glyph finds its end
    // there too. A glyph without an outline has begin equal to end.
    for (std::uint32_t g = 0; g < Get16(b, Table(b, "maxp") + 4); ++g)
        visit(g, at(g), at(g + 1));
}

// Rewrites each glyph (or each odd one) with an outline of 18 bytes or more as a composite of one part.
void MakeComposites(std::string& b, std::uint32_t flags,
                    const std::function<std::uint32_t(std::uint32_t)>& part, bool oddOnly = false,
                    std::uint32_t dx = 0, std::uint32_t scale = 0) {
    ForEachGlyph(b, [&](std::uint32_t g, std::size_t begin, std::size_t end) {
        // The last write below covers bytes 16 and 17, so a shorter outline is skipped to keep the
        // writes out of the next glyph.
        if (end < begin + 18 || (oddOnly && g % 2 == 0))
            return;
        // A contour count of -1 marks a composite. The glyph's box in the next 8 bytes is kept,
        // and the part's record starts at byte 10.
        Put16(b, begin, 0xFFFF);
        Put16(b, begin + 10, flags);
        Put16(b, begin + 12, part(g));
        Put16(b, begin + 14, dx);
        Put16(b, begin + 16, scale);
    });
}

// Rewrites each glyph with an outline of 60 bytes or more as one contour of 5,000 points in one place.
void MakeCrowdedGlyphs(std::string& b) {
    ForEachGlyph(b, [&b](std::uint32_t, std::size_t begin, std::size_t end) {
        // The writes below end at byte 53, so they stay within the outlines that pass this test.
        if (end < begin + 60)
            return;
        Put16(b, begin, 1);
        Put16(b, begin + 10, 4999); // the last point of the one contour
        Put16(b, begin + 12, 0);    // no instructions
        // On the outline, repeated, x and y the same as before: no coordinate bytes.
        for (std::size_t i = 0; i < 20; ++i) {
            b[begin + 14 + 2 * i] = static_cast<char>(0x01 | 0x08 | 0x10 | 0x20);
            // The repeat count: each pair of bytes stands for 1 + 249 points, so 20 pairs make the
            // 5,000 that the last point index 4999 promises.
            b[begin + 15 + 2 * i] = static_cast<char>(249);
        }
    });
}

// One row of the damage table: `make` builds the bytes when the row is run, and `fault` is only a
// part of the expected message, so that glyph numbers and the like can vary.
struct BrokenFont {
    const char* name;
    std::function<std::string()> make;
    const char* fault;
};

TEST(TrueTypeCheck, TheBundledFontAndItsSmallCutPass) {
    EXPECT_EQ(TrueTypeCheck::Fault(BundledFont()), "");
    EXPECT_EQ(TrueTypeCheck::Fault(SmallFont()), "");
    std::string error;
    EXPECT_NE(Render::Font::FromBytes(SmallFont(), "ascii.ttf", error), nullptr) << error;
}

TEST(TrueTypeCheck, EachDamageIsRefusedBeforeTheRasteriserReadsIt) {
    // Turns a change made in place into a maker of damaged fonts. Each call changes a new copy, so
    // the shared small font stays whole for the next row.
    const auto edit = [](const std::function<void(std::string&)>& change) {
        return [change] {
            std::string bytes = SmallFont();
            change(bytes);
            return bytes;
        };
    };
    const BrokenFont cases[] = {
        {"cut to its first 1,000 bytes", [] { return BundledFont().substr(0, 1000); },
         "lies outside the file"},
        {"cut to 4 bytes", [] { return BundledFont().substr(0, 4); }, "it is too short to be a font"},
        {"CFF outlines", edit([](std::string& b) { b.replace(0, 4, "OTTO"); }), "it has CFF outlines"},
        {"a collection", edit([](std::string& b) { b.replace(0, 4, "ttcf"); }), "it is a font collection"},
        {"a table count past the end", edit([](std::string& b) { Put16(b, 4, 0xFFFF); }),
         "its table directory is cut short"},
        {"an unknown location format", edit([](std::string& b) { Put16(b, Table(b, "head") + 50, 2); }),
         "its glyph locations have the unknown format 2"},
        {"no metrics", edit([](std::string& b) { Put16(b, Table(b, "hhea") + 34, 0); }),
         "its hhea table counts no glyph metrics"},
        {"no line height", edit([](std::string& b) {
             // Ascent and descent are both zeroed, because either one alone could still leave a
             // height.
             Put16(b, Table(b, "hhea") + 4, 0);
             Put16(b, Table(b, "hhea") + 6, 0);
         }),
         "its ascent and descent leave no height for a line"},
        {"glyphs the font does not have", edit([](std::string& b) { Put16(b, Table(b, "maxp") + 4, 1); }),
         "its character map gives the character 32 the glyph"},
        {"a character map format not read", edit([](std::string& b) {
             // Every subtable gets format 2, so it does not matter which one the check picks.
             const std::size_t cmap = Table(b, "cmap");
             for (std::size_t i = 0; i < Get16(b, cmap + 2); ++i)
                 Put16(b, cmap + Get32(b, cmap + 8 + 8 * i), 2);
         }),
         "its character map has the format 2, which is not read"},
        {"outlines past their table", edit([](std::string& b) { Put16(b, Record(b, "glyf") + 14, 10); }),
         "lies outside its glyf table"},
        {"glyph boxes inside out", edit([](std::string& b) {
             // xMin beyond any xMax.
             ForEachGlyph(b, [&b](std::uint32_t, std::size_t begin, std::size_t end) {
                 // An empty glyph has no box of its own; writing there would damage its neighbour
                 // instead.
                 if (end > begin)
                     Put16(b, begin + 2, 0x7000);
             });
         }),
         "is inside out"},
        {"a glyph of 5,000 points", edit(MakeCrowdedGlyphs), "has more than 2048 vertices"},
        {"a composite made of itself",
         edit([](std::string& b) { MakeComposites(b, 2, [](auto g) { return g; }); }),
         "its composite glyphs nest more than 8 deep"},
        {"a composite placed by matching points",
         edit([](std::string& b) { MakeComposites(b, 0, [](auto g) { return g + 1; }); }),
         "places a part by matching points"},
        {"a part moved and scaled out of range", edit([](std::string& b) {
             // Only odd glyphs change, each taking the even glyph before it as its part. That one
             // keeps its own outline, so these composites do not nest in each other and hit the
             // depth limit first.
             MakeComposites(
                 b, 2 | 1 | 8, [](auto g) { return g - 1; }, true, 0x7FFF, 0x7FFF);
         }),
         "moves a part beyond the coordinates of a glyph"},
    };
    for (const BrokenFont& c : cases) {
        const std::string bytes = c.make();
        EXPECT_THAT(TrueTypeCheck::Fault(bytes), ::testing::HasSubstr(c.fault)) << c.name;
        std::string error;
        EXPECT_EQ(Render::Font::FromBytes(bytes, "broken.ttf", error), nullptr) << c.name;
        EXPECT_THAT(error, ::testing::StartsWith("the font file \"broken.ttf\" cannot be used: ")) << c.name;
    }
}

TEST(TrueTypeCheck, FontsWithRandomBytesChangedLoadOrAreRefusedWithAReason) {
    // The fixed seed repeats the same damage on each run, so a failing font number can be
    // reproduced.
    std::mt19937 random(28);
    for (int font = 0; font < 200; ++font) {
        std::string bytes = SmallFont();
        std::uniform_int_distribution<std::size_t> place(0, bytes.size() - 1);
        // Between 1 and 8 changes: font 0 gets one, font 7 eight, font 8 one again.
        for (int change = 0; change < 1 + font % 8; ++change)
            bytes[place(random)] = static_cast<char>(random());
        std::string error;
        auto loaded = Render::Font::FromBytes(bytes, "changed.ttf", error, Render::Font::Baking::OnDemand);
        if (loaded)
            loaded->BakeSome(8);
        else
            EXPECT_FALSE(error.empty()) << font;
    }
}

} // namespace
