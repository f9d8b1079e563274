#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

Canvas::~Canvas() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::Awake() {
    if (events_ == nullptr && Runtime::Exists())
        Runtime::Current().ui.Register(*this);
}

void Canvas::OnDestroyed() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

} // namespace Engine
