/*
 * Points a component's reference field, chosen by name, at an object or another component by
 * running a visitor over the component's fields. Each SetRef overload builds a RefSetter carrying
 * one kind of target. Apply then runs the visit and throws std::logic_error if nothing was
 * assigned.
 */
#include "support/FieldRefs.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldSkipper.h"
#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

// Assigns one named reference field and leaves every other field alone.
class RefSetter final : public Engine::FieldSkipper {
public:
    RefSetter(std::string_view field, Engine::GameObject* object, Engine::Component* component)
        : field_(field)
        , object_(object)
        , component_(component) {}

    using FieldSkipper::Field;
    void Field(std::string_view name, Engine::Ref<Engine::GameObject>& value) override {
        // A null component_ marks the target as an object; without this test a component target
        // would overwrite a matching object field with null.
        if (name == field_ && component_ == nullptr) {
            value = Engine::Ref<Engine::GameObject>(object_);
            done = true;
        }
    }
    void ComponentField(std::string_view name, Engine::ComponentRefSlot& slot) override {
        // When Set returns false, done stays false and Apply throws just as for an unknown name.
        if (name == field_ && component_ != nullptr)
            done = slot.Set(component_);
    }

    bool done = false;

private:
    // A view, not a copy: the setter lives only inside one SetRef call.
    std::string_view field_;
    Engine::GameObject* object_;
    Engine::Component* component_;
};

void Apply(Engine::Component& component, RefSetter& setter, std::string_view field) {
    component.VisitFields(setter);
    if (!setter.done)
        throw std::logic_error("fixture: no reference field \"" + std::string(field) + "\" on " +
                               std::string(component.TypeName()));
}

} // namespace

void SetRef(Engine::Component& component, std::string_view field, Engine::GameObject* object) {
    RefSetter setter(field, object, nullptr);
    Apply(component, setter, field);
}

void SetRef(Engine::Component& component, std::string_view field, Engine::Component* target) {
    RefSetter setter(field, nullptr, target);
    Apply(component, setter, field);
}

} // namespace TestSupport
