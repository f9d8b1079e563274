/*
 * Builds the primitive meshes as vertices and 16-bit indices. Build picks the shape and feeds a
 * Builder, which appends to the mesh: Face and Disc make flat parts, Band sweeps a profile of rows
 * around the Y axis for the curved ones. Each part adds its own vertices, so edges between parts
 * stay sharp while a band shades smoothly.
 */
#include "render/PrimitiveMesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace Render {

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
    // Must keep the order of MeshKind, because the index found is cast straight to the enum.
    static constexpr std::string_view kNames[] = {"cube", "sphere", "cylinder", "capsule",
                                                  "cone", "plane",  "quad"};
    for (std::size_t i = 0; i < kMeshKindCount; ++i)
        if (name == kNames[i])
            return static_cast<MeshKind>(i);
    return std::nullopt;
}

namespace {

constexpr int kSegments = 24;
constexpr int kRings = 12;

class Builder {
public:
    explicit Builder(PrimitiveMesh& mesh)
        : mesh_(mesh) {}

    // Returns the new vertex's index. Indices are 16 bits wide, so a mesh has to stay within 65536
    // vertices. The normal may have any length but zero.
    std::uint16_t Vertex(glm::vec3 position, glm::vec3 normal) {
        mesh_.vertices.push_back({position, glm::normalize(normal)});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A flat four-cornered face, corners in order around it.
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
        const auto ia = Vertex(a, normal), ib = Vertex(b, normal), ic = Vertex(c, normal),
                   id = Vertex(d, normal);
        // Splits the face along the a-c diagonal.
        Triangle(ia, ib, ic);
        Triangle(ia, ic, id);
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float y, float radius, float facing) {
        const glm::vec3 normal(0.0f, facing, 0.0f);
        const auto centre = Vertex({0.0f, y, 0.0f}, normal);
        const auto first = static_cast<std::uint16_t>(mesh_.vertices.size());
        // One rim vertex more than there are segments: the last repeats the first, so the triangle
        // loop can use i + 1 without wrapping round.
        for (int i = 0; i <= kSegments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal);
        }
        for (int i = 0; i < kSegments; ++i)
            Triangle(centre, static_cast<std::uint16_t>(first + i),
                     static_cast<std::uint16_t>(first + i + 1));
    }
    // A ring band of a surface of revolution: rows of (radius, y, normal radius part, normal y part).
    struct Row {
        float radius, y, normalRadius, normalY;
    };
    // Rows must run from low y to high y, which makes the triangles counter-clockwise seen from
    // outside. Fewer than two rows give no triangles.
    void Band(const std::vector<Row>& rows) {
        const auto first = static_cast<std::uint16_t>(mesh_.vertices.size());
        for (const Row& row : rows)
            for (int i = 0; i <= kSegments; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
                const float c = std::cos(a), s = std::sin(a);
                Vertex({row.radius * c, row.y, row.radius * s},
                       {row.normalRadius * c, row.normalY, row.normalRadius * s});
            }
        const int stride = kSegments + 1;
        for (std::size_t r = 0; r + 1 < rows.size(); ++r)
            for (int i = 0; i < kSegments; ++i) {
                // Corners of one cell: a and b on this row, c and d above them on the next. With
                // first = 0, r = 1, i = 2 and a stride of 25 they are 27, 28, 52 and 53.
                const auto a = static_cast<std::uint16_t>(first + static_cast<int>(r) * stride + i);
                const auto b = static_cast<std::uint16_t>(a + 1);
                const auto c = static_cast<std::uint16_t>(a + stride);
                const auto d = static_cast<std::uint16_t>(c + 1);
                Triangle(a, c, b);
                Triangle(b, c, d);
            }
    }

private:
    PrimitiveMesh& mesh_;
};

// A hemisphere's rows from its equator to its pole; `up` is +1 for the top one.
void HemisphereRows(std::vector<Builder::Row>& rows, float centreY, float up, bool fromEquator) {
    // Seven rows, 15 degrees apart. Band needs them bottom to top, so the lower half is asked for
    // from pole to equator and the upper from equator to pole.
    for (int k = 0; k <= kRings / 2; ++k) {
        const int step = fromEquator ? k : kRings / 2 - k;
        const float polar = glm::half_pi<float>() * static_cast<float>(step) / (kRings / 2);
        const float c = std::cos(polar), s = std::sin(polar);
        rows.push_back({0.5f * c, centreY + up * 0.5f * s, c, up * s});
    }
}

} // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshKind kind) {
    PrimitiveMesh mesh;
    Builder b(mesh);
    const float h = 0.5f;
    switch (kind) {
    case MeshKind::Cube:
        // Corners are not shared between faces, since each face needs its own normal: 24 vertices
        // and 36 indices.
        b.Face({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
        b.Face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
        b.Face({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
        b.Face({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
        b.Face({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
        b.Face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
        break;
    case MeshKind::Sphere: {
        std::vector<Builder::Row> rows;
        HemisphereRows(rows, 0.0f, -1.0f, false);
        // Both halves contain the equator at y = 0; dropping one copy avoids a band of zero height
        // and leaves 13 rows.
        rows.pop_back();
        HemisphereRows(rows, 0.0f, 1.0f, true);
        b.Band(rows);
        break;
    }
    case MeshKind::Capsule: {
        std::vector<Builder::Row> rows;
        // Here both equators stay, at y = -0.5 and 0.5, and the band between them is the straight
        // middle part.
        HemisphereRows(rows, -0.5f, -1.0f, false);
        HemisphereRows(rows, 0.5f, 1.0f, true);
        b.Band(rows);
        break;
    }
    case MeshKind::Cylinder:
        // The side's rim normals point outwards and the discs' along Y, so the rim is doubled to
        // keep its edge sharp.
        b.Band({{h, -h, 1.0f, 0.0f}, {h, h, 1.0f, 0.0f}});
        b.Disc(h, h, 1.0f);
        b.Disc(-h, h, -1.0f);
        break;
    case MeshKind::Cone: {
        // The side's normal leans up by the slope: radius 0.5 over height 1.
        const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
        // The tip is a whole row of radius 0: its vertices share one point but each keeps the side
        // normal of its own angle.
        b.Band({{h, -h, n.x, n.y}, {0.0f, h, n.x, n.y}});
        b.Disc(-h, h, -1.0f);
        break;
    }
    case MeshKind::Plane:
        b.Face({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
        break;
    case MeshKind::Quad:
        b.Face({-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
        break;
    }
    return mesh;
}

} // namespace Render
