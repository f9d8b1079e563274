/*
 * Turns a pointer release into OnPicked calls in two passes: Pick casts the ray and gathers the
 * transforms that have a target, then Run tells those targets. Keeping the passes apart lets a
 * target add or remove listeners while it is being told.
 */
#include "engine/physics/PickStage.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/graphics/LabelPicker.h"
#include "engine/input/InputState.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <span>

namespace Engine {

void PickStage::Listen(const Transform& transform, PickTarget& target) {
    // A second target on the same transform replaces the first.
    targets_[&transform] = &target;
}

void PickStage::StopListening(const Transform& transform) {
    targets_.erase(&transform);
}

void PickStage::Run(const InputState& input, const CameraRegistry& cameras, PhysicsWorld& physics,
                    LabelPicker* labels) {
    if (!input.released || input.releaseTakenByUi || targets_.empty())
        return;
    // The lookup uses only the pointer's value; the transform is read after a target is found, as
    // its object may be gone by then.
    Pick(input.position, cameras, physics, labels);
    // A target told may end others' objects (or its own); each is looked up again before it is told.
    for (const Transform* transform : picked_)
        if (const auto found = targets_.find(transform);
            found != targets_.end() && transform->Owner().IsAlive())
            found->second->OnPicked();
}

void PickStage::Pick(glm::vec2 screenPoint, const CameraRegistry& cameras, PhysicsWorld& physics,
                     LabelPicker* labels) {
    picked_.clear();
    const Camera* camera = cameras.Main();
    if (camera == nullptr)
        return;
    // A release on a figure's hit points counts where the figure stands.
    const glm::vec2 point = LabelPicker::TapPoint(labels, *camera, screenPoint);
    // The size of hits_ caps the cast at five, and colliders nobody listens on use up those places
    // too.
    const int count = physics.RaycastNonAlloc(camera->ScreenPointToRay(point), std::span<RaycastHit>(hits_),
                                              Physics::kInfinity, Physics::kDefaultRaycastLayers);
    for (int i = 0; i < count; ++i)
        if (targets_.contains(hits_[static_cast<std::size_t>(i)].transform))
            picked_.push_back(hits_[static_cast<std::size_t>(i)].transform);
}

} // namespace Engine
