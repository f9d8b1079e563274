#pragma once

#include "engine/scene/FieldVisitor.h"

#include <string>

namespace Engine {

// A visitor that leaves every field alone: a base for those that look at one kind of field only.
class FieldSkipper : public FieldVisitor {
public:
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, Ref<GameObject>&) override {}
    void ComponentField(std::string_view, ComponentRefSlot&) override {}
    using FieldVisitor::Field;
};

} // namespace Engine
