#pragma once

#include "engine/scene/ComponentRefSlot.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class ShownLater;

// Visits the authored fields of a component, each declared once by the component type.
// Numbers and booleans, texts, vectors and colours, and references to objects or components
// inside the same template (remapped when a template is copied).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    virtual void Field(std::string_view name, Ref<GameObject>& value) = 0;
    virtual void ComponentField(std::string_view name, ComponentRefSlot& slot) = 0;
    // A reference to a child made when first shown: read and written as the reference it holds.
    virtual void LaterField(std::string_view name, ShownLater& value);

    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, Ref<T>& ref);
};

} // namespace Engine
