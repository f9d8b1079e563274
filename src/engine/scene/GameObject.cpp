#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(scene)
    , transform_(*this) {
    SetName(name);
}

GameObject::~GameObject() = default;

const std::string& GameObject::NoName() {
    static const std::string none;
    return none;
}

void GameObject::SetName(std::string_view name) {
    if (name.empty())
        name_.reset();
    else
        name_ = std::allocate_shared<std::string>(SlabAllocator<std::string>(), name);
}

const PartTable* GameObject::Parts() const {
    return IsAlive() && scene_.IsRunning() ? parts_.get() : nullptr;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->Parent())
        if (!t->Owner().activeSelf_)
            return false;
    return true;
}

// The flag is stored before the scene is told, because the scene tests ActiveInHierarchy.
// Switching on an object that is already on wakes nothing.
void GameObject::SetActive(bool active) {
    const bool switchedOn = active && !activeSelf_;
    activeSelf_ = active;
    if (switchedOn)
        scene_.WakeWaitingStarts(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component || !IsAlive())
        return nullptr;
    component->owner_ = this;
    Component* raw = component.get();
    // Owner and list entry are in place before the scene hears of the component, since its Awake
    // may run inside that call and use both.
    components_.push_back(std::move(component));
    scene_.OnComponentAttached(*raw);
    return raw;
}

void GameObject::Bind(DisposableHandle handle) {
    if (!handle)
        return;
    if (!IsAlive()) {
        handle->Dispose();
        return;
    }
    bindings_.push_back(std::move(handle));
}

void GameObject::ReleaseBindings() {
    // Ending a binding may bind or destroy more; take the list first.
    auto bindings = std::move(bindings_);
    bindings_.clear();
    for (auto& handle : bindings)
        handle->Dispose();
}

void GameObject::DestroyObject() {
    // Children go first, newest child first, so a parent's callbacks still see its children gone. What
    // is destroyed leaves its parent with its local placement: no world placement is worked out.
    while (!transform_.Children().empty()) {
        Transform* child = transform_.Children().back();
        Object::Destroy(&child->Owner());
        if (!transform_.Children().empty() && transform_.Children().back() == child)
            child->SetParent(nullptr, false);
    }
    for (const auto& component : components_)
        Object::Destroy(component.get());
    ReleaseBindings();
    MarkDestroyed();
    transform_.SetParent(nullptr, false);
    scene_.OnObjectDestroyed(*this);
}

} // namespace Engine
