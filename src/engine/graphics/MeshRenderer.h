#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <string>

namespace Engine {

// Draws one of the engine's primitive meshes in a flat colour at its object's transform.
// Meshes: "cube", "sphere", "cylinder", "capsule", "cone", "plane", "quad".
class MeshRenderer final : public Component {
    SPOTFIGHT_COMPONENT(MeshRenderer)
public:
    bool IsDrawn() const override { return true; }
    std::unique_ptr<Component> StillCopy() const override {
        auto copy = std::make_unique<MeshRenderer>();
        copy->mesh = mesh;
        copy->color = color;
        return copy;
    }
    std::string mesh = "cube";
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

    void VisitFields(FieldVisitor& v) override {
        v.Field("mesh", mesh);
        v.Field("color", color);
    }

    static bool IsKnownMesh(std::string_view name);
};

} // namespace Engine
