#pragma once

#include "engine/core/SlabPool.h"
#include "engine/scene/Liveness.h"

#include <cstddef>
#include <memory>

namespace Engine {

// Base of everything the engine manages (scene objects and their components). Destroying an object
// makes every handle to it read as gone at once; its memory is freed later by its owner (the scene
// frees destroyed objects at the end of the frame), so a call chain still running never touches
// freed memory.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects and components are many and small; they live in the slab pool. The destructor is
    // virtual, so a delete through any base is given the size of the whole object.
    static void* operator new(std::size_t bytes) { return SlabPool::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { SlabPool::Free(block, bytes); }

    bool IsAlive() const { return alive_; }
    // What a handle keeps to see this object go; made when the first handle asks for it.
    std::shared_ptr<const Liveness> LivenessToken() const;

    // Destroys a live object; a null or already destroyed object is ignored.
    static void Destroy(Object* object);

    // The liveness test: false for null and for destroyed objects.
    static bool Exists(const Object* object) { return object != nullptr && object->IsAlive(); }

protected:
    Object() = default;

    // Called once, by Destroy, while the object is still alive; must end with MarkDestroyed().
    virtual void DestroyObject() { MarkDestroyed(); }
    void MarkDestroyed();

private:
    // Shared with the handles to this object, if any; most objects never have one.
    mutable std::shared_ptr<Liveness> liveness_;
    // Last, so that the small fields a derived class declares first fill the padding after it.
    bool alive_ = true;
};

} // namespace Engine
