/*
 * Decides on each call whether a reference still names an object of another scene, and serves the
 * call either from values stored here or from the real child. Pending() makes that decision, and
 * the getters and setters build on it. Show() is the step from pending to made: it copies the
 * source into the holder's scene, applies the stored scale and rotation and points the reference
 * at the copy. From then on, reads and writes go to the child's own transform.
 */
#include "engine/scene/ShownLater.h"

#include "engine/scene/FieldSkipper.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

void FieldVisitor::LaterField(std::string_view name, ShownLater& value) {
    Field(name, value.Target());
}

namespace {

// Finds the reference, among the fields of one object's components, that names `source`.
class LaterFinder final : public FieldSkipper {
public:
    explicit LaterFinder(const GameObject& source)
        : source_(source) {}

    const ShownLater* found = nullptr;

    void LaterField(std::string_view, ShownLater& value) override {
        // Keeps the first match and ignores later ones, comparing by address.
        if (found == nullptr && value.Target().Get() == &source_)
            found = &value;
    }

private:
    const GameObject& source_;
};

} // namespace

// No flag records the state: a target in a scene other than the holder's is pending. An empty
// reference is not pending, so Made() and Show() return its null.
bool ShownLater::Pending(const GameObject& holder) const {
    const GameObject* target = target_.Get();
    return target != nullptr && &target->GetScene() != &holder.GetScene();
}

GameObject* ShownLater::Made(const GameObject& holder) const {
    return Pending(holder) ? nullptr : target_.Get();
}

// Switching on makes the child first, then activates it, since the template's child starts hidden.
void ShownLater::SetActive(GameObject& holder, bool active) {
    if (Pending(holder) && !active)
        return;
    if (GameObject* child = Show(holder))
        child->SetActive(active);
}

// Reading an unmade child with no stored scale falls back to the template's value, which needs a
// reference that is set.
glm::vec3 ShownLater::LocalScale(const GameObject& holder) const {
    if (const GameObject* child = Made(holder))
        return child->GetTransform().LocalScale();
    return scale_ ? *scale_ : Source().GetTransform().LocalScale();
}

void ShownLater::SetLocalScale(GameObject& holder, const glm::vec3& scale) {
    if (GameObject* child = Made(holder))
        child->GetTransform().SetLocalScale(scale);
    else if (target_)
        scale_ = scale;
}

glm::quat ShownLater::LocalRotation(const GameObject& holder) const {
    if (const GameObject* child = Made(holder))
        return child->GetTransform().LocalRotation();
    return glm::normalize(rotation_ ? *rotation_ : Source().GetTransform().LocalRotation());
}

void ShownLater::SetLocalRotation(GameObject& holder, const glm::quat& rotation) {
    if (GameObject* child = Made(holder))
        child->GetTransform().SetLocalRotation(rotation);
    else if (target_)
        rotation_ = rotation;
}

const ShownLater* ShownLater::PendingOn(const GameObject& holder) {
    const PartTable* table = holder.Parts();
    const GameObject* source = table != nullptr ? table->Deferred() : nullptr;
    if (source == nullptr)
        return nullptr;
    LaterFinder finder(*source);
    for (const auto& component : holder.Components())
        if (component->IsAlive())
            component->VisitFields(finder);
    // Once shown, a reference names the copy and no longer matches the source. The Pending() check
    // also rules out a holder living in the same scene as the source.
    return finder.found != nullptr && finder.found->Pending(holder) ? finder.found : nullptr;
}

// Made as the copy would have made it, then put back where the template had it among the children.
GameObject* ShownLater::Show(GameObject& holder) {
    if (!Pending(holder))
        return target_.Get();
    Transform& parent = holder.GetTransform();
    GameObject* child = holder.GetScene().Instantiate(Source(), &parent);
    if (child == nullptr)
        return nullptr;
    const PartTable* table = holder.Parts();
    // The count includes the new child, so subtracting 1 cannot wrap. With a deferred index of 3
    // but two children now, the child goes to min(3, 1) = 1.
    if (table != nullptr && table->Deferred() == &Source())
        child->GetTransform().SetSiblingIndex(std::min(table->DeferredIndex(), parent.ChildCount() - 1));
    if (scale_)
        child->GetTransform().SetLocalScale(*scale_);
    if (rotation_)
        child->GetTransform().SetLocalRotation(*rotation_);
    // Retargeting comes after the last use of Source(), which reads through target_.
    target_ = Ref<GameObject>(child);
    scale_.reset();
    rotation_.reset();
    return child;
}

} // namespace Engine
