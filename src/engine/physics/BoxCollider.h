#pragma once

#include "engine/physics/Collider.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider final : public Collider {
    SPOTFIGHT_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void VisitFields(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("size", size);
        VisitColliderFields(v);
    }

    std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) override;
    Aabb WorldBounds() const override;

private:
    glm::mat4 BoxToWorld() const;
};

} // namespace Engine
