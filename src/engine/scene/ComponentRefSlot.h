#pragma once

#include <string_view>

namespace Engine {

class Component;

// A reference from a component to another component, seen without its static type, so that one
// declaration of a component's fields serves copying, loading and scrubbing.
class ComponentRefSlot {
public:
    virtual ~ComponentRefSlot() = default;
    virtual Component* Get() const = 0;
    // False when the component is not of the slot's type; the slot is then left unchanged.
    virtual bool Set(Component* component) = 0;
    virtual std::string_view TypeName() const = 0;
};

} // namespace Engine
