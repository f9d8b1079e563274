#pragma once

#include "engine/physics/Collider.h"

#include <glm/vec3.hpp>

namespace Engine {

// A sphere around `center` (local space); its world radius is `radius` times the largest axis of the
// object's world scale.
class SphereCollider final : public Collider {
    SPOTFIGHT_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    void VisitFields(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("radius", radius);
        VisitColliderFields(v);
    }

    std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) override;
    Aabb WorldBounds() const override;

private:
    struct WorldSphere {
        glm::vec3 centre;
        float radius;
    };
    WorldSphere Placed() const;
};

} // namespace Engine
