#include "game/level/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include <glm/common.hpp>

namespace Game {

namespace {

struct Basis {
    glm::vec3 right, up, forward;
    float focal; // pixels per unit of x / z
};

struct Box {
    glm::vec2 min{1e30f}, max{-1e30f};
    bool behind = false;
};

Box Project(std::span<const glm::vec3> points, const glm::vec3& camera, const Basis& b, glm::vec2 screen) {
    Box box;
    for (const glm::vec3& p : points) {
        const glm::vec3 v = p - camera;
        const float z = glm::dot(v, b.forward);
        if (z < 0.5f) {
            box.behind = true;
            continue;
        }
        const glm::vec2 s(screen.x * 0.5f + b.focal * glm::dot(v, b.right) / z,
                          screen.y * 0.5f - b.focal * glm::dot(v, b.up) / z);
        box.min = glm::min(box.min, s);
        box.max = glm::max(box.max, s);
    }
    return box;
}

// Moves the camera across its view plane, at this distance from the board's middle, until the
// points' projection is centred on `centre`. Returns the projection's size.
glm::vec2 Centre(std::span<const glm::vec3> points, const glm::vec3& middle, float distance, const Basis& b,
                 glm::vec2 screen, glm::vec2 centre, glm::vec3& camera) {
    camera = middle - b.forward * distance;
    Box box;
    for (int i = 0; i < 8; ++i) {
        box = Project(points, camera, b, screen);
        if (box.behind)
            return glm::vec2(1e30f);
        const glm::vec2 off = centre - (box.min + box.max) * 0.5f;
        if (std::abs(off.x) < 0.25f && std::abs(off.y) < 0.25f)
            break;
        camera += (-b.right * off.x + b.up * off.y) * (distance / b.focal);
    }
    return box.max - box.min;
}

// Cross product of (a - o) and (b - o) in the ground plane: positive when o, a, b turn left.
float Turn(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Appends the convex outline of one layer, sorted by x then z (Andrew's monotone chain). Points on an
// edge between two corners are left out: they are never further out than both corners.
void AppendHull(std::span<const glm::vec3> layer, std::vector<glm::vec3>& out) {
    if (layer.size() < 3) {
        out.insert(out.end(), layer.begin(), layer.end());
        return;
    }
    const std::size_t first = out.size();
    auto chain = [&](auto begin, auto end, std::size_t floor) {
        for (auto it = begin; it != end; ++it) {
            while (out.size() >= floor + 2 && Turn(out[out.size() - 2], out.back(), *it) <= 0.0f)
                out.pop_back();
            out.push_back(*it);
        }
    };
    chain(layer.begin(), layer.end(), first);
    out.pop_back();
    chain(layer.rbegin(), layer.rend(), out.size());
    out.pop_back();
}

// The extremes of one layer along x, z and both diagonals, counter-clockwise: an octagon (some
// corners may coincide) inside the layer's outline.
struct Octagon {
    float y;
    std::array<glm::vec3, 8> corners;
};

constexpr std::array<glm::vec2, 8> kDirections{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
// Beyond this many heights the points are sorted as they are.
constexpr std::size_t kMaxOctagons = 16;

float Along(const glm::vec2& direction, const glm::vec3& p) {
    return direction.x * p.x + direction.y * p.z;
}

bool Octagons(std::span<const glm::vec3> points, std::vector<Octagon>& octagons) {
    for (const glm::vec3& p : points) {
        auto at =
            std::find_if(octagons.begin(), octagons.end(), [&](const Octagon& o) { return o.y == p.y; });
        if (at == octagons.end()) {
            if (octagons.size() == kMaxOctagons)
                return false;
            Octagon fresh{p.y, {}};
            fresh.corners.fill(p);
            octagons.push_back(fresh);
            continue;
        }
        for (std::size_t i = 0; i < kDirections.size(); ++i)
            if (Along(kDirections[i], p) > Along(kDirections[i], at->corners[i]))
                at->corners[i] = p;
    }
    return true;
}

// Whether p lies inside the octagon by a clear margin, so that it can be no part of the outline.
bool WellInside(const Octagon& octagon, const glm::vec3& p) {
    const auto& c = octagon.corners;
    const float span = std::max(c[0].x - c[4].x, c[2].z - c[6].z);
    const float margin = 1e-4f * span * span;
    int edges = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const glm::vec3& a = c[i];
        const glm::vec3& b = c[(i + 1) % c.size()];
        if (a.x == b.x && a.z == b.z)
            continue;
        if (!(Turn(a, b, p) > margin))
            return false;
        ++edges;
    }
    return edges >= 3;
}

// The points less those well inside their layer's octagon: on a large board almost all of them.
void OuterCandidates(std::span<const glm::vec3> points, std::vector<glm::vec3>& out) {
    std::vector<Octagon> octagons;
    if (!Octagons(points, octagons)) {
        out.assign(points.begin(), points.end());
        return;
    }
    out.reserve(points.size() / 8);
    for (const glm::vec3& p : points) {
        const auto layer =
            std::find_if(octagons.begin(), octagons.end(), [&](const Octagon& o) { return o.y == p.y; });
        if (layer == octagons.end() || !WellInside(*layer, p))
            out.push_back(p);
    }
}

} // namespace

void BoardFraming::BoardPoints(const GameData::LevelInfo& level, std::vector<glm::vec3>& out) {
    out.clear();
    for (const auto& spot : level.locationSpots) {
        if (!spot || spot->IsEmptyCell())
            continue;
        const glm::vec3 p = spot->position;
        for (float dx : {-kSpotRadius, kSpotRadius})
            for (float dz : {-kSpotRadius, kSpotRadius})
                out.push_back(p + glm::vec3(dx, 0.0f, dz));
        out.push_back(p + glm::vec3(0.0f, kLabelRoom, 0.0f));
    }
    if (out.empty())
        return;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : out) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 middle = (lo + hi) * 0.5f;
    const float halfX = std::max(hi.x - lo.x, kMinSpan) * 0.5f;
    const float halfZ = std::max(hi.z - lo.z, kMinSpan) * 0.5f;
    for (float dx : {-halfX, halfX})
        for (float dz : {-halfZ, halfZ})
            out.push_back({middle.x + dx, 0.0f, middle.z + dz});
}

glm::vec3 BoardFraming::Middle(std::span<const glm::vec3> points) {
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : points)
        middle += p;
    if (!points.empty())
        middle /= static_cast<float>(points.size());
    return middle;
}

void BoardFraming::Outline(std::span<const glm::vec3> points, std::vector<glm::vec3>& out) {
    out.clear();
    std::vector<glm::vec3> sorted;
    OuterCandidates(points, sorted);
    std::sort(sorted.begin(), sorted.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z);
    });
    std::span<const glm::vec3> rest(sorted);
    while (!rest.empty()) {
        const auto layerEnd = std::find_if(rest.begin(), rest.end(),
                                           [y = rest.front().y](const glm::vec3& p) { return p.y != y; });
        // By count, not by a pair of iterators: the web build's span would find glm::distance for those.
        const auto count = static_cast<std::size_t>(layerEnd - rest.begin());
        AppendHull(rest.first(count), out);
        rest = rest.subspan(count);
    }
}

glm::vec3 BoardFraming::Fit(std::span<const glm::vec3> points, const glm::vec3& middle,
                            const glm::quat& rotation, float fovDegrees, glm::vec2 screen,
                            const Engine::ScreenRect& area) {
    screen = glm::max(screen, glm::vec2(1.0f));
    const float tanHalf = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 170.0f)) * 0.5f);
    const Basis b{rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0), rotation * glm::vec3(0, 0, 1),
                  screen.y / (2.0f * tanHalf)};

    const float margin = kMarginShare * std::min(screen.x, screen.y);
    // A rectangle too small to hold anything sensible frames in the whole screen instead.
    const bool roomy = area.width > 4.0f * margin && area.height > 4.0f * margin;
    const Engine::ScreenRect target = roomy ? area : Engine::ScreenRect{0.0f, 0.0f, screen.x, screen.y};
    const glm::vec2 room(target.width - 2.0f * margin, target.height - 2.0f * margin);
    const glm::vec2 centre = target.Center();

    // The projection shrinks as the camera backs away: the nearest distance at which it fits.
    float nearD = 1.0f, farD = 4000.0f;
    glm::vec3 camera;
    for (int i = 0; i < 40; ++i) {
        const float d = 0.5f * (nearD + farD);
        const glm::vec2 size = Centre(points, middle, d, b, screen, centre, camera);
        (size.x <= room.x && size.y <= room.y ? farD : nearD) = d;
    }
    Centre(points, middle, farD, b, screen, centre, camera);
    return camera;
}

glm::vec3 BoardFraming::GroundPoint(const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    if (forward.y > -1e-4f)
        return {position.x, 0.0f, position.z};
    return position + forward * (-position.y / forward.y);
}

} // namespace Game
