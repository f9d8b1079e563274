/*
 * Keeps an object's own alive flag and the one shared with its handles in step.
 */
#include "engine/scene/Object.h"

#include "engine/core/SlabAllocator.h"

namespace Engine {

Object::~Object() {
    // Covers objects freed without Destroy: handles may outlive them.
    if (liveness_)
        liveness_->alive = false;
}

std::shared_ptr<const Liveness> Object::LivenessToken() const {
    // Starting from alive_ makes a handle first taken after destruction read as gone.
    if (!liveness_)
        liveness_ = std::allocate_shared<Liveness>(SlabAllocator<Liveness>(), Liveness{alive_});
    return liveness_;
}

void Object::MarkDestroyed() {
    alive_ = false;
    if (liveness_)
        liveness_->alive = false;
}

void Object::Destroy(Object* object) {
    if (!Exists(object))
        return;
    object->DestroyObject();
}

} // namespace Engine
