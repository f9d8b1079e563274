#pragma once

#include "engine/reactive/SubscriberList.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>

namespace Engine {

// A clickable area (its object's RectTransform). The event system clicks it when the pointer is
// released over it, it is the topmost target there, it is interactable and active in the hierarchy.
// Listeners run in the order they were added and are never removed; they go with the button.
class Button final : public Component {
    SPOTFIGHT_COMPONENT(Button)
public:
    bool interactable = true;

    void VisitFields(FieldVisitor& v) override { v.Field("interactable", interactable); }

    void AddListener(std::function<void()> listener);
    // Runs the listeners (what a click does); a listener may destroy the button's object.
    void Click();
    std::size_t ListenerCount() const { return listeners_->Count(); }

private:
    SubscriberList<>::Ptr listeners_ = SubscriberList<>::Make();
};

} // namespace Engine
