/*
 * Ties a collider's registration to its lifetime; Unregister clears world_, so the destructor does
 * nothing more when OnDestroyed has already run.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::~Collider() {
    if (world_ != nullptr)
        world_->Unregister(*this);
}

void Collider::Awake() {
    if (world_ == nullptr && Runtime::Exists())
        Runtime::Current().physics.Register(*this);
}

void Collider::OnDestroyed() {
    if (world_ != nullptr)
        world_->Unregister(*this);
}

} // namespace Engine
