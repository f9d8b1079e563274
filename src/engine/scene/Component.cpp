/*
 * Forwards a component's requests to its owning object or that object's scene, so owner_ must be
 * set before these calls.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

Runtime& Component::GetRuntime() const {
    return owner_->GetScene().GetRuntime();
}

Runtime* Component::FindRuntime() const {
    return owner_->GetScene().FindRuntime();
}

void Component::Bind(DisposableHandle handle) {
    owner_->Bind(std::move(handle));
}

void Component::StartRoutine(std::function<bool()> step) {
    // A component no longer alive drops the step without running it.
    if (!IsAlive())
        return;
    owner_->GetScene().StartRoutine(*this, std::move(step));
}

void Component::DestroyObject() {
    // The hook runs before the component is marked destroyed and the scene is told.
    OnDestroyed();
    MarkDestroyed();
    owner_->GetScene().OnComponentDestroyed(*this);
}

} // namespace Engine
