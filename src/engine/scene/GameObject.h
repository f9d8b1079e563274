#pragma once

#include "engine/core/SlabAllocator.h"
#include "engine/reactive/IDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Object.h"
#include "engine/scene/PartTable.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

// A scene object: a name, an active flag, a transform and components. Created and destroyed through
// its Scene, which owns it.
class GameObject final : public Object {
public:
    // The lists every object keeps live in the slab pool, like the object.
    using ComponentList = std::vector<std::unique_ptr<Component>, SlabAllocator<std::unique_ptr<Component>>>;

    GameObject(Scene& scene, std::string_view name);
    ~GameObject() override;

    const std::string& Name() const { return name_ != nullptr ? *name_ : NoName(); }
    void SetName(std::string_view name);

    Scene& GetScene() const { return scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Switching an object on lets the components below it that wait to start be looked at again.
    void SetActive(bool active);

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* typed = ComponentCast<T>(c.get()))
                    return typed;
        return nullptr;
    }

    // This object first, then its children depth first in sibling order; inactive ones included.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>())
            return own;
        for (const Transform* child : transform_.Children())
            if (auto* found = child->Owner().GetComponentInChildren<T>())
                return found;
        return nullptr;
    }

    const ComponentList& Components() const { return components_; }

    // In a running scene, the children of this object's template kept as parts, not as objects; null
    // when there are none, and always in a scene that does not run (whose objects keep every child).
    const PartTable* Parts() const;

    // Ends the subscription when this object is destroyed (at once if it already is).
    void Bind(DisposableHandle handle);

private:
    friend class Scene;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> component);
    void DestroyObject() override;
    void ReleaseBindings();
    static const std::string& NoName();

    // The flags and counters first: they fill the padding after Object's own.
    bool activeSelf_ = true;
    bool sweepQueued_ = false;     // one of the components was destroyed and awaits freeing
    bool partsKnown_ = false;      // parts_ of a template object has been worked out
    std::uint16_t drawnParts_ = 0; // live components the renderer draws
    std::uint32_t scenePlace_ = 0; // in the scene's creation-order list
    std::uint32_t drawnIndex_ = 0; // in the scene's list of drawn objects, while it draws
    // Never changed in place: a copy shares its original's, and a new name is a new string.
    std::shared_ptr<const std::string> name_;
    Scene& scene_;
    Transform transform_;
    // A copy's parts; for an object of a scene that does not run, the table its copies get, once worked out.
    std::shared_ptr<const PartTable> parts_;
    ComponentList components_;
    std::vector<DisposableHandle, SlabAllocator<DisposableHandle>> bindings_;
};

} // namespace Engine
