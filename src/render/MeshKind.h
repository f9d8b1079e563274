#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Render {

// The engine's primitive meshes, each unit-sized and centred on its origin.
enum class MeshKind { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

inline constexpr std::size_t kMeshKindCount = 7;

// The kind a MeshRenderer names ("cube", "sphere", ...); none for an unknown name.
std::optional<MeshKind> MeshKindFromName(std::string_view name);

} // namespace Render
