/*
 * Builds the whole picture as one string, appending SVG fragments to a stream in painting order:
 * background and captions, winning path, roads, spots, legend. SVG paints later elements over
 * earlier ones, so that order decides what covers what. A Projection is made first from the spots'
 * positions; it fixes the picture's size and places the path, roads and spots. Roads are gathered
 * into a map before drawing, so that a pair of spots listing each other gives one line.
 * Throughout, a spot's id is taken to be its index in locationSpots.
 */
#include "levels/BoardSvg.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace Levels {

namespace {

// Spots 3 world units apart, as the level generator places them, end up 120 pixels apart, which
// leaves 80 between two rims.
constexpr double PixelsPerUnit = 40.0;
constexpr double Margin = 50.0;
// Room above the board for the title and the verdict, whose baselines are at 22 and 42.
constexpr double Header = 56.0;
constexpr double SpotRadius = 20.0;

// Works character by character on the input, so the ampersands it writes are never escaped again.
// Other bytes pass unchanged, which keeps UTF-8 text intact.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Maps world (x, z) to picture coordinates.
class Projection {
public:
    // The spawn's own position counts towards the bounds as well as those of the spots, empty
    // cells included.
    explicit Projection(const GameData::LevelInfo& level) {
        bool any = false;
        for (const auto& spot : level.locationSpots) {
            Include(spot->position.x, spot->position.z, any);
        }
        Include(level.spawnSpot.position.x, level.spawnSpot.position.z, any);
        if (!any) {
            _minX = _maxX = _minZ = _maxZ = 0.0;
        }
    }

    // SVG's y grows downwards, so z is subtracted from the largest z: the spot with the highest z
    // lands at Header + Margin, 106 pixels from the top. A NaN or infinite coordinate is replaced
    // by 0, as it would otherwise be printed into the markup.
    Point At(const glm::vec3& position) const {
        const double x = std::isfinite(position.x) ? position.x : 0.0;
        const double z = std::isfinite(position.z) ? position.z : 0.0;
        return {Left() + (x - _minX) * PixelsPerUnit, Header + Margin + (_maxZ - z) * PixelsPerUnit};
    }

    // Narrow boards are centred in a picture wide enough for the captions.
    double Width() const { return std::max(BoardWidth(), MinWidth); }
    // The last 24 pixels hold the legend, which is written 8 above the bottom edge.
    double Height() const { return Header + 2.0 * Margin + (_maxZ - _minZ) * PixelsPerUnit + 24.0; }

private:
    static constexpr double MinWidth = 520.0;

    double BoardWidth() const { return 2.0 * Margin + (_maxX - _minX) * PixelsPerUnit; }
    // Half of the width added to reach MinWidth goes on the left. Four columns 3 units apart need
    // 2 * 50 + 9 * 40 = 460 pixels, so the picture is 520 wide and the leftmost spot sits at 50 +
    // 30 = 80.
    double Left() const { return Margin + (Width() - BoardWidth()) / 2.0; }

    // Non-finite points are skipped, since one infinity would make the picture's size infinite.
    void Include(double x, double z, bool& any) {
        if (!std::isfinite(x) || !std::isfinite(z)) {
            return;
        }
        // The first point replaces the initial zeros; merging with them would stretch the bounds
        // to the origin for a board that lies far from it.
        if (!any) {
            _minX = _maxX = x;
            _minZ = _maxZ = z;
            any = true;
            return;
        }
        _minX = std::min(_minX, x);
        _maxX = std::max(_maxX, x);
        _minZ = std::min(_minZ, z);
        _maxZ = std::max(_maxZ, z);
    }

    double _minX = 0.0;
    double _maxX = 0.0;
    double _minZ = 0.0;
    double _maxZ = 0.0;
};

// A spot's hit points inside its circle: up to three digits at the full size, longer numbers smaller
// and held to the circle's width, so that no digit spills over its rim.
void WriteHitPoints(std::ostream& svg, const Point& p, int hp) {
    constexpr double FullSize = 14.0;
    constexpr double DigitWidth = 0.7; // of the font size, bold sans-serif digits with some room
    const double room = SpotRadius * 1.6;
    const std::string digits = std::to_string(hp);
    // The room is 32 pixels. Three digits would allow 32 / 2.1 = 15.2 and are capped at 14; four
    // get 32 / 2.8 = 11.4.
    const double size = std::min(FullSize, room / (DigitWidth * static_cast<double>(digits.size())));
    // A text's y is its baseline, so it is moved down by about a third of the font size to centre
    // the digits vertically.
    svg << "<text x=\"" << p.x << "\" y=\"" << p.y + size * 0.36 << "\" font-size=\"" << size << "\"";
    if (size < FullSize) {
        svg << " textLength=\"" << DigitWidth * size * static_cast<double>(digits.size())
            << "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    svg << " font-weight=\"bold\" fill=\"#fff\">" << digits << "</text>";
}

// The segment between two spot centres, cut short by a spot's radius at each end.
std::pair<Point, Point> Shorten(Point a, Point b, double cut) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Spots too close for both cuts keep the full segment, as cutting would turn it round. This
    // also keeps a zero length out of the divisions below.
    if (length <= 2.0 * cut) {
        return {a, b};
    }
    const double ux = dx / length;
    const double uy = dy / length;
    return {{a.x + ux * cut, a.y + uy * cut}, {b.x - ux * cut, b.y - uy * cut}};
}

} // namespace

std::string RenderBoardSvg(const GameData::LevelInfo& level, const SolveResult* solution,
                           std::string_view title) {
    const Projection projection(level);
    const std::size_t count = level.locationSpots.size();
    const auto valid = [count](int id) { return id >= 0 && static_cast<std::size_t>(id) < count; };
    const auto nonEmpty = [&](int id) {
        return valid(id) && !level.locationSpots[static_cast<std::size_t>(id)]->IsEmptyCell();
    };
    // Does no range check: callers pass ids that valid has accepted or that come from a loop over
    // the spots.
    const auto at = [&](int id) {
        return projection.At(level.locationSpots[static_cast<std::size_t>(id)]->position);
    };

    // A road joins two non-empty cells when either lists the other; each end may or may not list it.
    std::map<std::pair<int, int>, std::pair<bool, bool>>
        roads; // (low, high) -> (low lists high, high lists low)
    for (std::size_t i = 0; i < count; ++i) {
        const int from = static_cast<int>(i);
        if (!nonEmpty(from)) {
            continue;
        }
        for (int to : level.locationSpots[i]->connectedSpotsIds) {
            if (to == from || !nonEmpty(to)) {
                continue;
            }
            // A new entry starts with both flags false. If spot 5 lists spot 2, the key is (2, 5)
            // and the second flag is set; if 2 also lists 5, the same entry gets its first flag.
            auto& road = roads[{std::min(from, to), std::max(from, to)}];
            (from < to ? road.first : road.second) = true;
        }
    }

    std::ostringstream svg;
    // Fixed notation with one decimal applies to the coordinates and sizes; ids, hit points and
    // step numbers are integers and print whole.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    const double width = projection.Width();
    const double height = projection.Height();
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf6\"/>\n";
    svg << "<text x=\"12\" y=\"22\" font-size=\"16\" font-weight=\"bold\">" << Escape(title) << "</text>\n";
    std::string verdict = "not solved";
    if (solution != nullptr) {
        // The reason is free text, so the finished verdict goes through Escape when it is written.
        verdict = solution->verdict == Verdict::Winnable
                      ? "winnable in " + std::to_string(solution->order.size()) + " fights (path in orange)"
                      : std::string(ToString(solution->verdict)) + ": " + solution->reason;
    }
    svg << "<text x=\"12\" y=\"42\" font-size=\"12\" fill=\"#444\">" << Escape(verdict) << "</text>\n";

    // The winning path goes under the roads, so that the arrowheads of one-way roads stay visible.
    if (solution != nullptr && solution->verdict == Verdict::Winnable && valid(level.spawnSpot.id)) {
        svg << "<g id=\"path\">\n<polyline fill=\"none\" stroke=\"#f5a623\" stroke-width=\"12\" "
               "stroke-opacity=\"0.55\" stroke-linejoin=\"round\" points=\"";
        const Point start = at(level.spawnSpot.id);
        svg << start.x << "," << start.y;
        for (int id : solution->order) {
            if (valid(id)) {
                const Point p = at(id);
                svg << " " << p.x << "," << p.y;
            }
        }
        svg << "\"/>\n";
        // Labels count positions in the order, so a skipped id leaves a gap in the numbers instead
        // of shifting the later ones.
        for (std::size_t step = 0; step < solution->order.size(); ++step) {
            if (valid(solution->order[step])) {
                const Point p = at(solution->order[step]);
                svg << "<text x=\"" << p.x + SpotRadius - 2.0 << "\" y=\"" << p.y - SpotRadius + 2.0
                    << "\" font-size=\"11\" font-weight=\"bold\" fill=\"#c0620a\">#" << step + 1
                    << "</text>\n";
            }
        }
        svg << "</g>\n";
    }

    svg << "<g id=\"roads\" stroke=\"#555\" stroke-width=\"3\" fill=\"none\">\n";
    for (const auto& [ends, listed] : roads) {
        // At least one flag is set, because an entry is created only to be marked. If the low end
        // does not list the road, the high end does.
        const bool lowToHigh = listed.first;
        const bool highToLow = listed.second;
        // Draw one-way roads from the end that lists them, so the arrowhead points the way of travel.
        const int from = lowToHigh ? ends.first : ends.second;
        const int to = lowToHigh ? ends.second : ends.first;
        // The 3 pixels beyond the radius keep line ends and arrow tips clear of the rims.
        const auto [a, b] = Shorten(at(from), at(to), SpotRadius + 3.0);
        const bool twoWay = lowToHigh && highToLow;
        svg << "<line class=\"" << (twoWay ? "two-way" : "one-way") << "\" x1=\"" << a.x << "\" y1=\"" << a.y
            << "\" x2=\"" << b.x << "\" y2=\"" << b.y << "\"/>\n";
        if (!twoWay) {
            // An arrowhead drawn as a triangle (not an SVG marker, which some viewers ignore).
            const double length = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
            // The length has a floor of 1e-9, so two spots at the same place give a zero direction
            // and an arrowhead shrunk to a point, not a division by zero.
            const double ux = (b.x - a.x) / length;
            const double uy = (b.y - a.y) / length;
            const double size = 12.0;
            // The triangle's base lies 12 pixels behind the tip, with corners 6 to either side
            // along the perpendicular (-uy, ux). A road going right with its tip at (100, 50) gets
            // corners (88, 56) and (88, 44).
            const Point base{b.x - ux * size, b.y - uy * size};
            svg << "<polygon class=\"arrow\" fill=\"#555\" stroke=\"none\" points=\"" << b.x << "," << b.y
                << " " << base.x - uy * size * 0.5 << "," << base.y + ux * size * 0.5 << " "
                << base.x + uy * size * 0.5 << "," << base.y - ux * size * 0.5 << "\"/>\n";
        }
    }
    svg << "</g>\n";

    // The anchor is set on the group, so the texts of every spot are centred on the x they are
    // given.
    svg << "<g id=\"spots\" text-anchor=\"middle\">\n";
    for (std::size_t i = 0; i < count; ++i) {
        const int id = static_cast<int>(i);
        const Point p = at(id);
        const auto& spot = *level.locationSpots[i];
        if (spot.IsEmptyCell()) {
            svg << "<g class=\"empty\" opacity=\"0.35\"><circle cx=\"" << p.x << "\" cy=\"" << p.y
                << "\" r=\"" << SpotRadius * 0.6
                << "\" fill=\"none\" stroke=\"#999\" stroke-dasharray=\"3,3\"/>"
                << "<text x=\"" << p.x << "\" y=\"" << p.y + 4.0 << "\" font-size=\"10\" fill=\"#999\">" << id
                << "</text></g>\n";
            continue;
        }
        // Any non-empty spot that the level does not count as an enemy is drawn as the spawn.
        const bool spawn = !level.IsEnemySpotAt(id);
        svg << "<g class=\"" << (spawn ? "spawn" : "enemy") << "\"><circle cx=\"" << p.x << "\" cy=\"" << p.y
            << "\" r=\"" << SpotRadius << "\" fill=\"" << (spawn ? "#3b7dd8" : "#d9534f")
            << "\" stroke=\"#222\"" << (spawn ? " stroke-width=\"3\"" : "") << "/>";
        // The spawn's figure is read from spawnSpot, not from its cell's entry in locationSpots.
        WriteHitPoints(svg, p, spawn ? level.spawnSpot.unitsHP : spot.unitsHP);
        svg << "<text x=\"" << p.x << "\" y=\"" << p.y + SpotRadius + 14.0
            << "\" font-size=\"10\" fill=\"#333\">" << (spawn ? "spawn, id " : "id ") << id
            << "</text></g>\n";
    }
    svg << "</g>\n";
    svg << "<text x=\"12\" y=\"" << height - 8.0
        << "\" font-size=\"10\" fill=\"#666\">blue: spawn (fighter's HP) · red: enemy HP · arrow: one-way "
           "road · "
           "faint: empty cell</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

} // namespace Levels
