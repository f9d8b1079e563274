/*
 * Checks a mesh name against a fixed list of primitives by exact, case-sensitive comparison, so
 * "Cube" and an empty name are both unknown.
 */
#include "engine/graphics/MeshRenderer.h"

#include <array>

namespace Engine {

bool MeshRenderer::IsKnownMesh(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kMeshes{"cube", "sphere", "cylinder", "capsule",
                                                             "cone", "plane",  "quad"};
    for (std::string_view mesh : kMeshes)
        if (mesh == name)
            return true;
    return false;
}

} // namespace Engine
