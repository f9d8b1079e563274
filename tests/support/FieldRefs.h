#pragma once

#include <string_view>

namespace Engine {
class Component;
class GameObject;
} // namespace Engine

namespace TestSupport {

// Sets one declared reference field of a component, as a template file would; fails the fixture
// with the field's name when the component declares no such field.
void SetRef(Engine::Component& component, std::string_view field, Engine::GameObject* object);
void SetRef(Engine::Component& component, std::string_view field, Engine::Component* target);

} // namespace TestSupport
