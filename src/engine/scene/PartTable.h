#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The children of a template object that no code reaches and that never change, kept once for every
// copy: leaves whose one component only says how they look (Component::StillCopy), that no reference
// and no authored text of the template names. A copy in a running scene makes no scene objects of
// them; it draws, measures and dumps them from its table, placed below its own transform. A hidden
// child reached only through a ShownLater is not made either until it is first shown.
class PartTable {
public:
    struct Part {
        std::string name;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        glm::mat4 localMatrix{1.0f};
        bool activeSelf = true;
        // How many of the holder's children copied as objects come before this part among its children.
        std::size_t objectsBefore = 0;
        std::unique_ptr<Component> look; // on no object

        template <class T>
        const T* Look() const {
            return look ? ComponentCast<const T>(look.get()) : nullptr;
        }
        // Worked out as a child's transform works out its own, to the bit.
        glm::mat4 LocalToWorldMatrix(const Transform& holder) const;
        glm::vec3 Position(const Transform& holder) const;
        glm::quat Rotation(const Transform& holder) const;
    };

    // The table for copies of `original`, a template object; null when none of its children stays in one.
    static std::shared_ptr<const PartTable> For(const GameObject& original);

    const std::vector<Part>& Parts() const { return parts_; }
    // Whether `child`, a child of the template the table was made for, is kept here.
    bool Holds(const GameObject& child) const;

    // The one child of the template that a copy makes only when it is first shown (ShownLater): one
    // that starts hidden, is named only by a ShownLater of the template's own components and by
    // nothing else; null when there is none. It goes back among the holder's children at DeferredIndex.
    const GameObject* Deferred() const { return deferred_; }
    std::size_t DeferredIndex() const { return deferredIndex_; }

private:
    std::vector<Part> parts_;
    std::vector<const GameObject*> sources_; // compared with the template's children, never read
    const GameObject* deferred_ = nullptr;
    std::size_t deferredIndex_ = 0;
};

} // namespace Engine
