#include "engine/scene/Object.h"

namespace Engine {

Object::~Object() {
    liveness_->alive = false;
}

void Object::Destroy(Object* object) {
    if (!Exists(object))
        return;
    object->DestroyObject();
}

} // namespace Engine
