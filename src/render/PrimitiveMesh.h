#pragma once

#include "render/MeshKind.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Render {

// Triangles of one primitive: positions with normals, indexed.
//   cube 1x1x1; sphere diameter 1; cylinder diameter 1, height 1 along Y; capsule diameter 1, height 2;
//   cone base diameter 1 at y = -0.5, apex at y = +0.5; plane 1x1 on XZ facing +Y; quad 1x1 on XY facing -Z.
struct PrimitiveMesh {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;

    static PrimitiveMesh Build(MeshKind kind);
};

} // namespace Render
