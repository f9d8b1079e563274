/*
 * Ties a canvas to the runtime's event system from waking to destruction, and derives its layout
 * scale from the screen size. A non-null events_ means there is a registration to undo.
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
    // The visitor is handed a vec3, so the size travels with an unused z and is copied back in
    // case the visitor changed it.
    glm::vec3 reference(referenceResolution, 0.0f);
    v.Field("referenceResolution", reference);
    referenceResolution = glm::vec2(reference);
    glm::vec3 wide(wideReferenceResolution, 0.0f);
    v.Field("wideReferenceResolution", wide);
    wideReferenceResolution = glm::vec2(wide);
}

float Canvas::ScaleFactor() const {
    const Runtime* runtime = FindRuntime();
    if (runtime == nullptr)
        return 1.0f;
    const glm::ivec2 screen = runtime->ScreenSize();
    const bool wide =
        screen.x > screen.y && wideReferenceResolution.x > 0.0f && wideReferenceResolution.y > 0.0f;
    const glm::vec2 reference = wide ? wideReferenceResolution : referenceResolution;
    // Also catches NaN, and keeps the division below from meeting zero.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f))
        return 1.0f;
    // A 720×1280 reference on a 1080×1280 screen gives min(1.5, 1.0), so 1.0.
    return std::min(static_cast<float>(screen.x) / reference.x, static_cast<float>(screen.y) / reference.y);
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so this canvas does not count itself.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::Awake() {
    if (Runtime* runtime = FindRuntime(); events_ == nullptr && runtime != nullptr)
        runtime->ui.Register(*this);
}

void Canvas::OnDestroyed() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

} // namespace Engine
