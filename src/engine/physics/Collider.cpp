/*
 * Ties a collider's time in the physics world to its life: Awake joins, and OnDestroyed or the
 * destructor leaves, whichever comes first, as leaving clears world_.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    if (world_ != nullptr)
        world_->Unregister(*this);
    if (watching_)
        GetTransform().Unwatch(*this);
}

void Collider::Awake() {
    if (Runtime* runtime = FindRuntime(); world_ == nullptr && runtime != nullptr) {
        runtime->physics.Register(*this);
        // The watch outlasts OnDestroyed, so a later Awake must not add a second.
        if (!watching_) {
            GetTransform().Watch(*this);
            watching_ = true;
        }
    }
}

void Collider::OnDestroyed() {
    if (world_ != nullptr)
        world_->Unregister(*this);
}

void Collider::OnMoved() {
    if (world_ != nullptr)
        world_->MarkMoved(*this);
}

void Collider::ShapeChanged() {
    OnMoved();
}

} // namespace Engine
