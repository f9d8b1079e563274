#pragma once

#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Game {

// Where the copy of a template goes: a root object or a child of `parent`, optionally moved to a world
// position with no turn, optionally made its parent's last child (a later sibling draws over an
// earlier one, so for screens the order of creation is the drawing order).
struct ViewPlacement {
    Engine::Transform* parent = nullptr;
    std::optional<glm::vec3> position;
    bool lastSibling = false;

    static ViewPlacement At(const glm::vec3& position) { return {nullptr, position, false}; }
    static ViewPlacement Under(Engine::Transform* parent) { return {parent, std::nullopt, false}; }
    static ViewPlacement OnTopOf(Engine::Transform* parent) { return {parent, std::nullopt, true}; }
};

} // namespace Game
