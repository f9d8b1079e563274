#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/MoveWatcher.h"

#include <cstddef>
#include <optional>

namespace Engine {

class PhysicsWorld;

// A shape that rays can hit, placed by its object's transform (scale included). Colliders join the
// running engine's physics world when they wake and leave it when destroyed; colliders of objects
// that are not active in the hierarchy are not hit. Colliders in a template store are never hit.
// The world hears of moves from the transform; code that changes a joined collider's shape fields
// calls ShapeChanged().
class Collider : public Component, public MoveWatcher {
public:
    ~Collider() override;

    // Objects on kIgnoreRaycastLayer (see Physics) are skipped by raycasts with the default mask.
    int layer = 0;
    bool isTrigger = false;

    // The hit of the ray on this shape within maxDistance, if any. A ray that starts inside the
    // shape does not hit it.
    virtual std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) = 0;

    // The world-space box around the shape, for the physics broad phase.
    virtual Aabb WorldBounds() const = 0;
    // The broad phase looks at this collider's box again.
    void ShapeChanged();

    void Awake() override;
    void OnDestroyed() override;
    void OnMoved() override;

protected:
    Collider() = default;
    void VisitColliderFields(FieldVisitor& v) {
        v.Field("layer", layer);
        v.Field("isTrigger", isTrigger);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;  // place in the world's registration order
    bool moved_ = false;    // waits in the world's list of moved colliders
    bool watching_ = false; // watches its transform
};

} // namespace Engine
