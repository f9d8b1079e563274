#pragma once

#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;

// Owns scene objects. A running scene calls its components' callbacks; a scene that does not run
// (a template store) only keeps objects to be copied. Destroyed objects are freed by
// FreeDestroyed(), which the frame loop calls at the end of every frame; it frees what was destroyed
// since the last call, from a list of it, and looks at nothing else.
class Scene {
public:
    explicit Scene(bool running = true)
        : running_(running) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsRunning() const { return running_; }
    // The runtime a running scene belongs to; throws for a scene of templates.
    Runtime& GetRuntime() const;
    // As GetRuntime, or null for a scene that belongs to no runtime.
    Runtime* FindRuntime() const { return runtime_; }
    void AttachRuntime(Runtime& runtime) { runtime_ = &runtime; }

    GameObject* CreateGameObject(std::string_view name, Transform* parent = nullptr);

    // Copies a template tree (from any scene) into this one. With a position (and rotation) the copy is
    // placed there in world space; without, it keeps the template root's local placement, relative to
    // `parent` when given. References inside the template are remapped to the copy. Into a running
    // scene, the children a template keeps in a PartTable are not made as objects: the copy of their
    // parent holds the table, worked out at its first copy (a template is not changed after it).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // The copy's counterpart of a template component.
    template <class T>
    T* Instantiate(const T& original, Transform* parent = nullptr) {
        return Counterpart(original, Instantiate(original.GetGameObject(), parent));
    }
    template <class T>
    T* Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent = nullptr) {
        return Counterpart(original, Instantiate(original.GetGameObject(), position, rotation, parent));
    }

    // Live root objects in creation order.
    std::vector<GameObject*> Roots() const;
    std::size_t LiveObjectCount() const;
    // Live objects and those destroyed this frame, not yet freed: at once, without a walk.
    std::size_t ObjectCount() const { return objects_.size(); }
    void ForEachLiveObject(const std::function<void(GameObject&)>& visit) const;
    // Live objects carrying a component the renderer draws (Component::IsDrawn) or a table of parts
    // (GameObject::Parts), in creation order: the list is kept as such components join and leave, so
    // drawing walks no other object.
    template <class Visit>
    void ForEachDrawnObject(Visit&& visit) const {
        for (std::size_t i = 0; i < drawn_.size(); ++i)
            if (GameObject* object = drawn_[i])
                visit(*object);
    }

    // Frame stages, called by the frame loop.
    void BeginFrame();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void FreeDestroyed();
    void SendApplicationPause(bool paused);

    void StartRoutine(Component& owner, std::function<bool()> step);

    // Destroys every object at once (used when the scene itself ends).
    void DestroyAll();

private:
    friend class GameObject;
    friend class Component;

    struct Routine {
        Ref<Component> owner;
        std::function<bool()> step;
    };

    template <class T>
    static T* Counterpart(const T& original, GameObject* copy) {
        if (!copy)
            return nullptr;
        const GameObject& source = original.GetGameObject();
        std::size_t index = 0;
        for (const auto& c : source.Components()) {
            if (c.get() == &original)
                break;
            ++index;
        }
        const auto& components = copy->Components();
        return index < components.size() ? dynamic_cast<T*>(components[index].get()) : nullptr;
    }

    friend class Transform;
    void OnComponentAttached(Component& component);
    // Called when an object was switched on or given a parent: components below it that wait for
    // their object to become active are looked at again.
    void WakeWaitingStarts(GameObject& object);
    void Wake(GameObject& object);
    Component* NextToStart(std::size_t& next);
    static bool QueuedBefore(const Component* a, const Component* b);
    static bool QueuedAfter(const Component* a, const Component* b);
    void OnObjectDestroyed(GameObject& object);
    void OnComponentDestroyed(Component& component);
    void AddDrawnPart(GameObject& object);
    void RemoveDrawnPart(GameObject& object);
    void CompactDrawn();
    void FreeObject(GameObject& object);
    void CompactObjects();
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    struct CopyMap;
    static const std::shared_ptr<const PartTable>& PartsOfCopies(const GameObject& original);
    GameObject* CopyTree(const GameObject& original, Transform* parent, CopyMap& map);

    bool running_;
    Runtime* runtime_ = nullptr;
    // In creation order, with an empty place where an object was freed; the places are closed up once
    // they are half of the list, so freeing costs O(1) amortised.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t liveObjects_ = 0;
    std::size_t freedPlaces_ = 0;
    std::vector<GameObject*> destroyedObjects_;  // since the last FreeDestroyed
    std::vector<GameObject*> componentsToSweep_; // live objects one of whose components was destroyed
    // In creation order; an object that no longer draws leaves a null behind (each object knows its
    // index), closed up once the nulls are half of the list.
    std::vector<GameObject*> drawn_;
    std::uint32_t lastDrawnPlace_ = 0; // the newest place ever listed
    std::size_t drawnGaps_ = 0;
    // Components start in the order they were queued, once their object is active. Those found
    // inactive are parked (a flag on the component) and looked at again only when an object above them
    // is switched on or moved.
    std::vector<Component*> pendingStart_; // queued since the last look, in queue order
    std::vector<Component*> woken_;        // parked, and an object above them changed
    std::vector<Component*> startBatch_;
    std::vector<Component*> lateWoken_; // woken during a look, after its place: a heap by queue order
    std::uint64_t startSequence_ = 0;
    std::uint64_t startPassAt_ = 0; // the queue place of the component being looked at
    bool startPassRunning_ = false;
    std::vector<Component*> updatables_;
    std::vector<Routine> routines_;
    std::vector<Routine> startedRoutines_;
    std::vector<Routine> routinesRunning_;
    bool hasDestroyed_ = false;
};

} // namespace Engine
