/*
 * Follows a TrueType font's bytes along the rasteriser's path and returns the first reason it
 * cannot be drawn, or an empty string. The directory, tables and headers come first, because the
 * later steps use the spans and counts they store. Then each character from First to Last is
 * mapped to a glyph, whose metrics, outline and bounding box are checked. Numbers are read by
 * helpers that test no range, so the range checks come before them; a failure is recorded once and
 * travels up as false or nullopt.
 */
#include "render/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Render {

namespace {

// A byte range of the file: [begin, end).
struct Span {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    bool Holds(std::uint64_t at, std::uint64_t size) const {
        // Subtracting from end, once at is known to lie inside, avoids a sum that could wrap. For
        // [10, 20), Holds(20, 0) is true and Holds(19, 2) is false, as only one byte is left.
        return at >= begin && at <= end && end - at >= size;
    }
};

// The extent of a glyph's vertices, the origin included (the rasteriser stores lines with control
// points at the origin).
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// What a composite needs to know of a part: box and vertices feed AddPart, and height lets a
// remembered glyph be held against the nesting limit without walking it again.
struct Outline {
    Box box;
    int height = 0; // composite levels below and including this glyph
    std::uint64_t vertices = 0;
};

// The most vertices one glyph may unfold to, its composite parts included: far more than any letter
// has, and few enough that drawing its distance field (every texel against every vertex) stays quick.
constexpr std::uint64_t MaxVertices = 2048;

// Keeps a view of the bytes, not a copy, so the caller's buffer must outlive it. Made for a single
// Run, since the fault and the counts are not reset.
class Checker {
public:
    explicit Checker(std::string_view bytes)
        : bytes_(bytes)
        , file_{0, bytes.size()} {}

    std::string Run() {
        // Directory proves the table records that Tables walks, and Tables proves the minimum
        // lengths that Header reads within, so this order must stay.
        if (!Directory() || !Tables() || !Header())
            return fault_;
        for (char32_t c = TrueTypeCheck::First; c <= TrueTypeCheck::Last; ++c) {
            const std::optional<std::int64_t> glyph = GlyphOf(static_cast<std::uint32_t>(c));
            if (!glyph)
                return fault_;
            // GroupGlyph can give a negative number, hence the signed test. A character's glyph
            // must exist, whereas Shape accepts a composite's part with too high a number as
            // empty.
            if (*glyph < 0 || *glyph >= numGlyphs_) {
                Fail("its character map gives the character " + std::to_string(c) + " the glyph " +
                     std::to_string(*glyph) + " of " + std::to_string(numGlyphs_));
                return fault_;
            }
            const auto index = static_cast<std::uint32_t>(*glyph);
            // Depth 1 is the glyph a character maps to; each composite level below adds one. Glyph
            // 0, the answer for unmapped characters, is checked like the others.
            if (!Metrics(index) || !Glyph(index, 1) || !Bounds(index))
                return fault_;
        }
        return {};
    }

private:
    // Big-endian reads without a range check: the caller proves the bytes first. 01 F4 reads as 1
    // * 256 + 244 = 500. The cast to unsigned char keeps bytes above 127 from turning negative.
    std::uint32_t U8(std::uint64_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::uint32_t U16(std::uint64_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) << 16 | U16(at + 2); }
    std::int32_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }

    // Keeps the first reason, so a later failure on the way up cannot cover the cause. It returns
    // false so that a check can end with it.
    bool Fail(std::string why) {
        if (fault_.empty())
            fault_ = std::move(why);
        return false;
    }
    std::nullopt_t Refuse(std::string why) {
        Fail(std::move(why));
        return std::nullopt;
    }
    bool Need(const Span& span, std::uint64_t at, std::uint64_t size, const std::string& what) {
        return span.Holds(at, size) || Fail(what + " is cut short");
    }

    bool Directory() {
        if (bytes_.size() < 12)
            return Fail("it is too short to be a font");
        const std::uint32_t tag = U32(0);
        if (tag == 0x4F54544F) // OTTO
            return Fail("it has CFF outlines; only TrueType outlines are drawn");
        if (tag == 0x74746366) // ttcf
            return Fail("it is a font collection; only single fonts are read");
        if (tag != 0x00010000 && tag != 0x74727565) // true
            return Fail("it is not a TrueType font");
        tableCount_ = U16(4);
        // Ten tables need 12 + 160 = 172 bytes. Proving the records here lets Table read them
        // unchecked.
        return Need(file_, 12, 16ull * tableCount_, "its table directory");
    }

    // The first table of the tag, as the rasteriser finds it.
    bool Table(const char* tag, std::uint64_t minimum, Span& span) {
        for (std::uint32_t i = 0; i < tableCount_; ++i) {
            const std::uint64_t record = 12 + 16ull * i;
            if (bytes_.compare(record, 4, tag) != 0)
                continue;
            // The first match settles it: a bad record fails the font even if a later one with the
            // same tag would pass.
            const std::uint64_t offset = U32(record + 8);
            const std::uint64_t length = U32(record + 12);
            if (offset == 0 || !file_.Holds(offset, length))
                return Fail(std::string("its ") + tag + " table lies outside the file");
            if (length < minimum)
                return Fail(std::string("its ") + tag + " table is cut short");
            span = {offset, offset + length};
            return true;
        }
        return Fail(std::string("it has no ") + tag + " table");
    }

    bool Tables() {
        // The minimums cover what is read at fixed offsets, such as the two bytes at 50 in head
        // and at 34 in hhea. loca, glyf and hmtx have none because their entries are checked glyph
        // by glyph.
        return Table("cmap", 4, cmap_) && Table("loca", 0, loca_) && Table("head", 54, head_) &&
               Table("glyf", 0, glyf_) && Table("hhea", 36, hhea_) && Table("hmtx", 0, hmtx_) &&
               Table("maxp", 6, maxp_);
    }

    bool Header() {
        // Format 0 means 16-bit glyph locations counted in units of two bytes, format 1 means
        // 32-bit byte offsets; Place relies on one of the two.
        locFormat_ = U16(head_.begin + 50);
        if (locFormat_ > 1)
            return Fail("its glyph locations have the unknown format " + std::to_string(locFormat_));
        numGlyphs_ = U16(maxp_.begin + 4);
        if (numGlyphs_ == 0)
            return Fail("it has no glyphs");
        // Descent is normally negative: 800 and -200 give a height of 1000, while 0 and 0 are
        // refused.
        if (S16(hhea_.begin + 4) - S16(hhea_.begin + 6) <= 0)
            return Fail("its ascent and descent leave no height for a line");
        longMetrics_ = U16(hhea_.begin + 34);
        // Metrics reads the entry before this count for the glyphs beyond it, so 0 would wrap
        // there.
        if (longMetrics_ == 0)
            return Fail("its hhea table counts no glyph metrics");
        return CharacterMap();
    }

    // The map the rasteriser settles on: the last Unicode one of the list.
    bool CharacterMap() {
        const std::uint32_t count = U16(cmap_.begin + 2);
        if (!Need(cmap_, cmap_.begin + 4, 8ull * count, "its cmap table"))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t record = cmap_.begin + 4 + 8ull * i;
            const std::uint32_t platform = U16(record);
            const std::uint32_t encoding = U16(record + 2);
            // Platform 0 is Unicode; platform 3 is Windows, with encoding 1 for the basic plane
            // and 10 for the full range. The position is kept in 32 bits from the start of the
            // file, and the range check after the loop tests that same value.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map_ = static_cast<std::uint32_t>(cmap_.begin) + U32(record + 4);
        }
        if (map_ == 0)
            return Fail("it has no Unicode character map");
        if (!Need(cmap_, map_, 2, "its character map"))
            return false;
        format_ = U16(map_);
        // GlyphOf handles 0, 6 and 4 by name and sends the rest to GroupGlyph, which is right only
        // because other formats stop here.
        if (format_ != 0 && format_ != 4 && format_ != 6 && format_ != 12 && format_ != 13)
            return Fail("its character map has the format " + std::to_string(format_) +
                        ", which is not read");
        return true;
    }

    // The glyph the rasteriser finds for a code point, reading what it reads.
    std::optional<std::int64_t> GlyphOf(std::uint32_t c) {
        const std::string what = "its character map";
        const auto read16 = [&](std::uint64_t at) -> std::optional<std::uint32_t> {
            if (!Need(cmap_, at, 2, what))
                return std::nullopt;
            return U16(at);
        };
        if (format_ == 0) {
            const auto bytes = read16(map_ + 2);
            if (!bytes)
                return std::nullopt;
            // The length counts the 6 header bytes, so 262 serves the codes 0 to 255. Signed
            // arithmetic makes a length below 6 a negative bound, which gives glyph 0 instead of
            // wrapping.
            if (static_cast<std::int64_t>(c) >= static_cast<std::int64_t>(*bytes) - 6)
                return 0;
            if (!Need(cmap_, map_ + 6 + c, 1, what))
                return std::nullopt;
            return U8(map_ + 6 + c);
        }
        if (format_ == 6) {
            if (!Need(cmap_, map_, 10, what))
                return std::nullopt;
            const std::uint32_t first = U16(map_ + 6);
            const std::uint32_t count = U16(map_ + 8);
            // With first 32 and count 95, the codes 32 to 126 are in the array and 127 gets glyph
            // 0, meaning no glyph.
            if (c < first || c >= first + count)
                return 0;
            return read16(map_ + 10 + (c - first) * 2ull);
        }
        if (format_ == 4)
            return SegmentGlyph(c);
        return GroupGlyph(c);
    }

    // Looks c up in format 4, which keeps parallel arrays with one 16-bit entry per segment: end
    // codes, start codes, deltas and offsets. The halving search is steered by the numbers in the
    // map's own header, so the check visits the same entries as the rasteriser.
    std::optional<std::int64_t> SegmentGlyph(std::uint32_t c) {
        const std::string what = "its character map";
        if (!Need(cmap_, map_, 14, what))
            return std::nullopt;
        const std::uint64_t segments = U16(map_ + 6) >> 1;
        std::uint32_t searchRange = U16(map_ + 8) >> 1;
        std::uint32_t entrySelector = U16(map_ + 10);
        const std::uint32_t rangeShift = U16(map_ + 12) >> 1;
        const std::uint32_t endCount = map_ + 14;
        std::uint32_t search = endCount;
        if (!Need(cmap_, search + rangeShift * 2ull, 2, what))
            return std::nullopt;
        // The halving covers a power of two, so the rest is skipped here if c allows. With 10
        // segments, searchRange is 8 and rangeShift 2: the search covers entries 2 to 9 if c
        // reaches the end code of entry 2, else 0 to 7.
        if (c >= U16(search + rangeShift * 2ull))
            search += rangeShift * 2;
        // Stepping one entry back keeps search on the last entry known to end below c; the step
        // forward after the loop then lands on the first that does not.
        search -= 2;
        // The header's numbers need not agree with the table's size, so each probe is checked.
        // entrySelector has 16 bits, which bounds the rounds.
        for (; entrySelector > 0; --entrySelector) {
            searchRange >>= 1;
            if (!Need(cmap_, search + searchRange * 2ull, 2, what))
                return std::nullopt;
            if (c > U16(search + searchRange * 2ull))
                search += searchRange * 2;
        }
        search += 2;
        const std::uint64_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
        // Start codes follow the 14-byte header, the end codes and 2 bytes of padding. For 10
        // segments and item 3 the start code is at 14 + 20 + 2 + 6 = 42, the delta at 62 and the
        // offset at 82 from the map's start.
        const std::uint64_t startAt = map_ + 14ull + segments * 2 + 2 + 2 * item;
        const std::uint64_t lastAt = endCount + 2 * item;
        const std::uint64_t offsetAt = map_ + 14ull + segments * 6 + 2 + 2 * item;
        if (!Need(cmap_, startAt, 2, what) || !Need(cmap_, lastAt, 2, what))
            return std::nullopt;
        const std::uint32_t start = U16(startAt);
        // The search looks only at end codes, so c may still fall in the gap before the segment it
        // found.
        if (c < start || c > U16(lastAt))
            return 0;
        if (!Need(cmap_, offsetAt, 2, what))
            return std::nullopt;
        const std::uint32_t offset = U16(offsetAt);
        if (offset == 0) {
            const std::uint64_t deltaAt = map_ + 14ull + segments * 4 + 2 + 2 * item;
            if (!Need(cmap_, deltaAt, 2, what))
                return std::nullopt;
            // The sum wraps at 16 bits: code 65 with delta -29 gives glyph 36.
            return static_cast<std::uint16_t>(c + S16(deltaAt));
        }
        // The offset counts from its own position, not from the map's start: with offset 20 and c
        // two past start, the glyph number lies 24 bytes after offsetAt.
        const std::uint64_t glyphAt = offset + (c - start) * 2ull + offsetAt;
        if (!Need(cmap_, glyphAt, 2, what))
            return std::nullopt;
        return U16(glyphAt);
    }

    std::optional<std::int64_t> GroupGlyph(std::uint32_t c) {
        const std::string what = "its character map";
        if (!Need(cmap_, map_, 16, what))
            return std::nullopt;
        const std::uint64_t groups = U32(map_ + 12);
        // The product is taken in 64 bits and cannot wrap. This one check covers the whole list,
        // so the search below reads groups freely.
        if (!Need(cmap_, map_ + 16, groups * 12, what))
            return std::nullopt;
        std::int64_t low = 0;
        std::int64_t high = static_cast<std::int32_t>(groups);
        while (low < high) {
            const std::int64_t mid = low + ((high - low) >> 1);
            const std::uint64_t group = map_ + 16 + static_cast<std::uint64_t>(mid) * 12;
            const std::uint32_t startChar = U32(group);
            if (c < startChar) {
                high = mid;
            } else if (c > U32(group + 4)) {
                low = mid + 1;
            } else {
                const std::uint32_t startGlyph = U32(group + 8);
                // Format 12 counts up through a group, format 13 gives one glyph to all of it: in
                // a group from 65 with glyph 36, code 67 gives 38 or 36. The result is read as
                // signed 32 bits.
                return static_cast<std::int32_t>(format_ == 12 ? startGlyph + c - startChar : startGlyph);
            }
        }
        return 0;
    }

    // The first longMetrics_ glyphs have 4 bytes each, advance and bearing; later ones have a
    // 2-byte bearing and share the last advance. With 3 long entries, glyph 5 reads the advance at
    // 8 and its bearing at 12 + 4 = 16.
    bool Metrics(std::uint32_t glyph) {
        const std::string what = "its hmtx table";
        if (glyph < longMetrics_)
            return Need(hmtx_, hmtx_.begin + 4ull * glyph, 4, what);
        return Need(hmtx_, hmtx_.begin + 4ull * (longMetrics_ - 1), 2, what) &&
               Need(hmtx_, hmtx_.begin + 4ull * longMetrics_ + 2ull * (glyph - longMetrics_), 2, what);
    }

    // Where the glyph's data lies in the glyf table; empty when it has no outline.
    std::optional<Span> Place(std::uint32_t glyph) {
        const std::uint64_t width = locFormat_ == 0 ? 2 : 4;
        const std::uint64_t at = loca_.begin + glyph * width;
        // A glyph's data ends where the next one's begins, so two neighbouring entries are needed,
        // even for the last glyph.
        if (!Need(loca_, at, 2 * width, "its loca table"))
            return std::nullopt;
        const auto offset = [&](std::uint64_t entry) {
            return static_cast<std::uint32_t>(glyf_.begin) + (width == 2 ? U16(entry) * 2 : U32(entry));
        };
        const std::uint64_t begin = offset(at);
        const std::uint64_t end = offset(at + width);
        // Equal locations mean no outline, as for a space. This comes before the range test, so
        // the position may lie outside glyf and callers must not read from it.
        if (begin == end)
            return Span{begin, begin};
        if (begin > end || !glyf_.Holds(begin, end - begin))
            return Refuse("the outline of glyph " + std::to_string(glyph) + " lies outside its glyf table");
        // These 10 bytes hold the contour count and the bounding box, which Shape and Bounds then
        // read unchecked.
        if (end - begin < 10)
            return Refuse("the outline of glyph " + std::to_string(glyph) + " is cut short");
        return Span{begin, end};
    }

    bool Glyph(std::uint32_t glyph, int depth) { return Shape(glyph, depth).has_value(); }

    // The bounding box in the glyph's header, which sizes its bitmap.
    bool Bounds(std::uint32_t glyph) {
        const std::optional<Span> place = Place(glyph);
        if (!place || place->begin == place->end)
            return place.has_value();
        if (S16(place->begin + 2) > S16(place->begin + 6) || S16(place->begin + 4) > S16(place->begin + 8))
            return Fail("the bounding box of glyph " + std::to_string(glyph) + " is inside out");
        return true;
    }

    // Measures a glyph and remembers it, so a base letter shared by many accented ones is walked
    // once. Composite calls back here one level deeper for each part. A glyph is stored only when
    // finished, so it is the depth limit that ends one containing itself.
    std::optional<Outline> Shape(std::uint32_t glyph, int depth) {
        if (glyph >= numGlyphs_)
            return Outline{}; // the rasteriser draws nothing for it
        if (depth > TrueTypeCheck::MaxCompositeDepth)
            return Refuse("its composite glyphs nest more than " +
                          std::to_string(TrueTypeCheck::MaxCompositeDepth) + " deep");
        if (const auto known = shapes_.find(glyph); known != shapes_.end()) {
            // The glyph may have been measured nearer the top. Were the limit 5, a remembered
            // height of 3 would pass at depth 2 and be refused at depth 3.
            if (depth + known->second.height > TrueTypeCheck::MaxCompositeDepth)
                return Refuse("its composite glyphs nest more than " +
                              std::to_string(TrueTypeCheck::MaxCompositeDepth) + " deep");
            return known->second;
        }
        const std::optional<Span> place = Place(glyph);
        if (!place)
            return std::nullopt;
        std::optional<Outline> outline = Outline{};
        if (place->begin != place->end) {
            // Positive means a simple outline and negative a composite one; 0 leaves the outline
            // empty.
            const std::int32_t contours = S16(place->begin);
            if (contours > 0)
                outline = Simple(glyph, *place, contours);
            else if (contours < 0)
                outline = Composite(glyph, *place, depth);
        }
        if (outline)
            shapes_[glyph] = *outline;
        return outline;
    }

    std::optional<Outline> Simple(std::uint32_t glyph, const Span& place, std::int32_t contours) {
        const std::string what = "the outline of glyph " + std::to_string(glyph);
        const std::uint64_t ends = place.begin + 10;
        if (!Need(place, ends, 2ull * contours + 2, what))
            return std::nullopt;
        // Steps over the end points, the instruction length and the instructions. With 2 contours
        // and 30 bytes of instructions, the flags start at 10 + 4 + 2 + 30 = 46 from the glyph's
        // start.
        std::uint64_t at = ends + 2ull * contours + 2 + U16(ends + 2ull * contours);
        // The last end point is the highest point number, so the count is one more, at most 65536.
        const std::uint32_t points = 1 + U16(ends + 2ull * contours - 2);
        std::vector<std::uint8_t> flags(points);
        for (std::uint32_t i = 0, repeat = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!Need(place, at, 1, what))
                    return std::nullopt;
                flags[i] = static_cast<std::uint8_t>(U8(at++));
                // Bit 8 announces a repeat count: flag 9 followed by 3 sets four points to 9. The
                // loop's bound cuts off a run that goes past the last point.
                if (flags[i] & 8) {
                    if (!Need(place, at, 1, what))
                        return std::nullopt;
                    repeat = U8(at++);
                }
            } else {
                flags[i] = flags[i - 1];
                --repeat;
            }
        }
        std::vector<std::int16_t> xs(points);
        std::vector<std::int16_t> ys(points);
        // The x values must be read first: at is advanced by reference and reaches the y values
        // only after them.
        if (!Coordinates(place, at, flags, 2, 16, xs, what) ||
            !Coordinates(place, at, flags, 4, 32, ys, what))
            return std::nullopt;
        Outline outline;
        for (std::uint32_t i = 0; i < points; ++i)
            outline.box.Add(xs[i], ys[i]);
        const std::optional<std::uint64_t> vertices = Vertices(place, flags, contours, what);
        if (!vertices)
            return std::nullopt;
        if (*vertices > MaxVertices)
            return Refuse(what + " has more than " + std::to_string(MaxVertices) + " vertices");
        outline.vertices = *vertices;
        return outline;
    }

    // Decodes one axis from steps between points. With shortBit, one byte follows and sameBit is
    // its sign: 5 means +5 with it, -5 without. Without shortBit, sameBit means no change and no
    // bytes; otherwise a signed 16-bit step follows.
    bool Coordinates(const Span& place, std::uint64_t& at, const std::vector<std::uint8_t>& flags,
                     int shortBit, int sameBit, std::vector<std::int16_t>& values, const std::string& what) {
        std::int64_t value = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i] & shortBit) {
                if (!Need(place, at, 1, what))
                    return false;
                const auto delta = static_cast<std::int64_t>(U8(at++));
                value += (flags[i] & sameBit) ? delta : -delta;
            } else if (!(flags[i] & sameBit)) {
                if (!Need(place, at, 2, what))
                    return false;
                value += S16(at);
                at += 2;
            }
            // The running sum stays whole; each point keeps its low 16 bits, as the rasteriser does.
            values[i] = static_cast<std::int16_t>(value);
        }
        return true;
    }

    // How many vertices the rasteriser makes of a simple outline, walking its contours as it does;
    // none when that walk would read or write outside what it set aside.
    std::optional<std::uint64_t> Vertices(const Span& place, const std::vector<std::uint8_t>& flags,
                                          std::int32_t contours, const std::string& what) {
        const auto points = static_cast<std::int64_t>(flags.size());
        const std::uint64_t ends = place.begin + 10;
        std::int64_t nextMove = 0;
        std::int32_t contour = 0;
        bool wasOff = false;
        bool startOff = false;
        std::uint64_t count = 0;
        // Closing takes one vertex back to the start, or two when the contour starts and ends off
        // the curve, as a midpoint joins the two curves.
        const auto close = [&] { count += startOff && wasOff ? 2 : 1; };
        for (std::int64_t i = 0; i < points; ++i) {
            const bool off = !(flags[static_cast<std::size_t>(i)] & 1);
            if (nextMove == i) {
                if (i != 0)
                    close();
                startOff = off;
                if (startOff) {
                    if (i + 1 >= points)
                        return Refuse(what + " ends a contour where it starts");
                    // A contour that starts off the curve begins at the next point if that one is
                    // on it, so that point is used up here.
                    if (flags[static_cast<std::size_t>(i + 1)] & 1)
                        ++i;
                }
                ++count;
                wasOff = false;
                // Each start takes one entry from the end points; this stops before reading beyond
                // them.
                if (contour >= contours)
                    return Refuse(what + " has more contours than it counts");
                nextMove = 1 + static_cast<std::int64_t>(U16(ends + 2ull * contour));
                ++contour;
            } else if (off) {
                // Two off-curve points in a row imply an on-curve point between them, which ends a
                // curve. A single one adds nothing until its curve ends.
                count += wasOff ? 1 : 0;
                wasOff = true;
            } else {
                ++count;
                wasOff = false;
            }
        }
        close();
        // Allows one vertex per point and two per contour. A triangle of on-curve points makes a
        // move, two lines and a closing line: 4 of the 5 allowed.
        if (count > flags.size() + 2ull * contours)
            return Refuse(what + " has more vertices than it counts");
        return count;
    }

    // Walks the part records, each with flags, a glyph number, an offset and an optional scale,
    // until bit 32 is clear. The sizes depend on the flags, so each piece is checked before it is
    // read.
    std::optional<Outline> Composite(std::uint32_t glyph, const Span& place, int depth) {
        const std::string what = "the composite glyph " + std::to_string(glyph);
        Outline outline;
        std::uint64_t at = place.begin + 10;
        for (bool more = true; more;) {
            if (!Need(place, at, 4, what))
                return std::nullopt;
            const std::uint32_t flags = U16(at);
            const std::uint32_t part = U16(at + 2);
            at += 4;
            if (!(flags & 2))
                return Refuse(what + " places a part by matching points, which is not read");
            float matrix[6] = {1, 0, 0, 1, 0, 0};
            const std::uint64_t offsets = (flags & 1) ? 4 : 2;
            if (!Need(place, at, offsets, what))
                return std::nullopt;
            // Both widths are signed: the single byte FE moves a part by -2.
            matrix[4] = static_cast<float>(offsets == 4 ? S16(at) : static_cast<std::int8_t>(U8(at)));
            matrix[5] = static_cast<float>(offsets == 4 ? S16(at + 2) : static_cast<std::int8_t>(U8(at + 1)));
            at += offsets;
            // One scale for both axes, one for each, or a full 2 by 2 matrix. If several bits are
            // set, the first one tested decides how many bytes are used.
            const std::uint64_t scales = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!Need(place, at, scales, what))
                return std::nullopt;
            const auto f2dot14 = [&](std::uint64_t i) {
                // Signed, with 14 fraction bits: 0x4000 gives 1 and 0xE000 gives -8192 / 16384 =
                // -0.5.
                return static_cast<float>(S16(at + 2 * i)) / 16384.0f;
            };
            if (scales == 2) {
                matrix[0] = matrix[3] = f2dot14(0);
                matrix[1] = matrix[2] = 0;
            } else if (scales == 4) {
                matrix[0] = f2dot14(0);
                matrix[1] = matrix[2] = 0;
                matrix[3] = f2dot14(1);
            } else if (scales == 8) {
                for (int i = 0; i < 4; ++i)
                    matrix[i] = f2dot14(static_cast<std::uint64_t>(i));
            }
            at += scales;
            const std::optional<Outline> inner = Shape(part, depth + 1);
            if (!inner)
                return std::nullopt;
            // An empty part leaves box and count alone, but still adds to the height below.
            if (inner->vertices > 0 && !AddPart(outline, *inner, matrix, what))
                return std::nullopt;
            outline.height = std::max(outline.height, inner->height + 1);
            more = (flags & 32) != 0;
        }
        return outline;
    }

    // Adds a part moved by the matrix, as the rasteriser moves it into 16-bit coordinates. The moved box
    // is widened a little, for the rounding of the points inside it.
    bool AddPart(Outline& outline, const Outline& part, const float matrix[6], const std::string& what) {
        // The lengths of the matrix's two rows; both are 1 for an unscaled part.
        const auto m = static_cast<float>(std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]));
        const auto n = static_cast<float>(std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]));
        // The map is affine, so the moved box has its extremes at its four corners and the points
        // inside need no visit.
        for (const float x : {part.box.x0, part.box.x1})
            for (const float y : {part.box.y0, part.box.y1}) {
                const float movedX = m * (matrix[0] * x + matrix[2] * y + matrix[4]);
                const float movedY = n * (matrix[1] * x + matrix[3] * y + matrix[5]);
                // An unscaled part reaching x = 30000 and shifted by 3000 would land on 33000,
                // beyond 16 bits, and is refused.
                if (!(std::fabs(movedX) < 32767.0f && std::fabs(movedY) < 32767.0f))
                    return Fail(what + " moves a part beyond the coordinates of a glyph");
                outline.box.Add(std::trunc(movedX) - 2, std::trunc(movedY) - 2);
                outline.box.Add(std::trunc(movedX) + 2, std::trunc(movedY) + 2);
            }
        outline.vertices += part.vertices;
        // Counts add up through the levels, so repeated parts cannot multiply unseen: 1500
        // vertices used twice make 3000, over the limit.
        if (outline.vertices > MaxVertices)
            return Fail(what + " has more than " + std::to_string(MaxVertices) + " vertices");
        return true;
    }

    std::string_view bytes_;
    Span file_;
    std::string fault_;
    std::uint32_t tableCount_ = 0;
    Span cmap_, loca_, head_, glyf_, hhea_, hmtx_, maxp_;
    std::uint32_t locFormat_ = 0;
    std::int64_t numGlyphs_ = 0;
    std::uint32_t longMetrics_ = 0;
    std::uint32_t map_ = 0;
    std::uint32_t format_ = 0;
    std::map<std::uint32_t, Outline> shapes_;
};

} // namespace

// A fresh Checker for each call, so no state carries over; the result owns its text and may
// outlive the bytes.
std::string TrueTypeCheck::Fault(std::string_view bytes) {
    return Checker(bytes).Run();
}

} // namespace Render
