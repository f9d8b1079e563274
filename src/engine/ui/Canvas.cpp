/*
 * Ties a canvas to the runtime's event system and computes its layout scale. Awake registers it,
 * and events_ records the registration: the event system sets and clears it, so OnDestroyed and
 * the destructor can both unregister and the second finds nothing to do.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace Engine {

Canvas::~Canvas() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder);
    // The pair travels as a vec3 with z = 0 and is copied back, so a visitor that writes the field
    // takes effect.
    glm::vec3 reference(referenceResolution, 0.0f);
    v.Field("referenceResolution", reference);
    referenceResolution = glm::vec2(reference);
}

float Canvas::ScaleFactor() const {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !Runtime::Exists())
        return 1.0f;
    const glm::ivec2 screen = Runtime::Current().ScreenSize();
    // A 720×1280 reference on a 1080×2400 screen gives min(1.5, 1.875) = 1.5.
    return std::min(static_cast<float>(screen.x) / referenceResolution.x,
                    static_cast<float>(screen.y) / referenceResolution.y);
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
