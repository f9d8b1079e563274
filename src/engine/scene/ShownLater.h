#pragma once

#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Engine {

class GameObject;

// An authored reference to a child of the holder's template that starts hidden. A copy in a running
// scene does not make it (its holder's PartTable defers it): the reference keeps naming the template's
// child until the child is first shown, and the placement written meanwhile is kept here and given to
// the child when it is made, at its place among the holder's children. Every call names the holder,
// the object whose components hold this reference.
class ShownLater {
public:
    Ref<GameObject>& Target() { return target_; }
    explicit operator bool() const { return static_cast<bool>(target_); }

    // Not made yet: the reference still names the template's child.
    bool Pending(const GameObject& holder) const;
    // The child as a scene object; null while it is not made.
    GameObject* Made(const GameObject& holder) const;
    // The template's child a pending reference names.
    const GameObject& Source() const { return *target_; }

    // Hiding a child not made yet makes nothing.
    void SetActive(GameObject& holder, bool active);

    // Read and written as the child's own transform would take them, made or not.
    glm::vec3 LocalScale(const GameObject& holder) const;
    void SetLocalScale(GameObject& holder, const glm::vec3& scale);
    glm::quat LocalRotation(const GameObject& holder) const;
    void SetLocalRotation(GameObject& holder, const glm::quat& rotation);

    // The pending reference on `holder`'s own components to the child its table defers, if any.
    static const ShownLater* PendingOn(const GameObject& holder);

private:
    GameObject* Show(GameObject& holder);

    Ref<GameObject> target_;
    std::optional<glm::vec3> scale_;
    // As given: the transform normalises it when the child is made, as it would have then.
    std::optional<glm::quat> rotation_;
};

} // namespace Engine
