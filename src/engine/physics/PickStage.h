#pragma once

#include "engine/physics/PickTarget.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Engine {

class CameraRegistry;
class InputState;
class LabelPicker;
class PhysicsWorld;
class Transform;

// The frame's one step from a release to the world: a release the UI did not take is cast as a ray
// from the main camera through the physics world, and the targets listening on the objects hit are
// told, in the order of the hits. Nothing polls the pointer. Owned by the runtime.
class PickStage {
public:
    // Only the first hits of the ray count, in the physics order (the order colliders joined).
    static constexpr std::size_t kHitsConsidered = 5;

    PickStage() { picked_.reserve(kHitsConsidered); }
    PickStage(const PickStage&) = delete;
    PickStage& operator=(const PickStage&) = delete;

    // `target` is told when a release hits the collider on `transform`'s object; one target an object.
    // A target stops listening before its object is freed (a component does it in OnDestroyed).
    void Listen(const Transform& transform, PickTarget& target);
    void StopListening(const Transform& transform);
    std::size_t ListenerCount() const { return targets_.size(); }

    // `labels` (may be null) tells a release over a label where its figure stands.
    void Run(const InputState& input, const CameraRegistry& cameras, PhysicsWorld& physics,
             LabelPicker* labels = nullptr);

private:
    // The targets whose objects the ray through a screen point hits, in the order of the hits.
    void Pick(glm::vec2 screenPoint, const CameraRegistry& cameras, PhysicsWorld& physics,
              LabelPicker* labels);

    std::unordered_map<const Transform*, PickTarget*> targets_;
    std::array<RaycastHit, kHitsConsidered> hits_{};
    std::vector<const Transform*> picked_;
};

} // namespace Engine
