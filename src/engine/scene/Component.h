#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine {

class GameObject;
class Runtime;
class Transform;

// A piece of behaviour or data that lives on a scene object. The engine calls, in this order over a
// component's life: Awake as the object is made or copied into the running scene, Start before its
// first frame, Update every frame (for components that asked for it), OnApplicationPause on pause and
// resume, and OnDestroyed when it or its object is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    // The runtime of the session this component's object lives in (its scene's).
    Runtime& GetRuntime() const;
    // As GetRuntime, or null on a scene that belongs to no runtime (templates).
    Runtime* FindRuntime() const;

    // The registered type name; templates name components by it.
    virtual std::string_view TypeName() const = 0;
    // A new component of the same type with default field values.
    virtual std::unique_ptr<Component> CreateSame() const = 0;
    // Declares the authored fields once; serves copying, loading and scrubbing.
    virtual void VisitFields(FieldVisitor&) {}
    // Whether the renderer draws something for this component; the running scene keeps a list of the
    // objects that carry one (Scene::ForEachDrawnObject).
    virtual bool IsDrawn() const { return false; }
    // For a component that only says how its object looks and does nothing: a copy of it on no object,
    // so that a childless object carrying it alone can stay in its template's table of parts
    // (PartTable). Null for every other component.
    virtual std::unique_ptr<Component> StillCopy() const { return nullptr; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    bool WantsUpdate() const { return wantsUpdate_; }
    bool HasStarted() const { return started_; }

    // Ends the subscription when this component's object is destroyed.
    void Bind(DisposableHandle handle);

    // A routine is stepped once per frame: it runs at once, and again each frame while it returns
    // true ("resume next frame"). It ends with the component.
    void StartRoutine(std::function<bool()> step);

protected:
    Component() = default;
    // Asks for an Update call every frame.
    void EnableUpdate() { wantsUpdate_ = true; }

private:
    friend class GameObject;
    friend class Scene;
    void DestroyObject() override;

    // The flags first: they fill the padding after Object's own.
    bool wantsUpdate_ = false;
    bool started_ = false;
    bool awoken_ = false;
    // Waiting to start: whether its object was inactive when last looked at, and when it was queued.
    bool parked_ = false;
    bool countedAsDrawn_ = false; // its object is on the scene's list of drawn objects for it
    GameObject* owner_ = nullptr;
    std::uint64_t startSequence_ = 0;
};

template <class T>
requires std::is_base_of_v<Component, T>
void FieldVisitor::Field(std::string_view name, Ref<T>& ref) {
    class Slot final : public ComponentRefSlot {
    public:
        explicit Slot(Ref<T>& r)
            : ref_(r) {}
        Component* Get() const override { return ref_.Get(); }
        bool Set(Component* component) override {
            if (component == nullptr) {
                ref_.Reset();
                return true;
            }
            T* typed = dynamic_cast<T*>(component);
            if (typed == nullptr)
                return false;
            ref_ = Ref<T>(typed);
            return true;
        }
        std::string_view TypeName() const override { return T::StaticTypeName(); }

    private:
        Ref<T>& ref_;
    };
    Slot slot(ref);
    ComponentField(name, slot);
}

} // namespace Engine

// Declares the type name and the factory of a component class.
#define SPOTFIGHT_COMPONENT(TypeNameLiteral)                                                                 \
public:                                                                                                      \
    static constexpr std::string_view StaticTypeName() {                                                     \
        return #TypeNameLiteral;                                                                             \
    }                                                                                                        \
    std::string_view TypeName() const override {                                                             \
        return StaticTypeName();                                                                             \
    }                                                                                                        \
    std::unique_ptr<::Engine::Component> CreateSame() const override {                                       \
        return std::make_unique<TypeNameLiteral>();                                                          \
    }
