#include "engine/ui/Button.h"

namespace Engine {

void Button::AddListener(std::function<void()> listener) {
    if (!listener)
        return;
    // The handle is dropped on purpose: listeners stay until the button goes.
    listeners_->Add(std::move(listener));
}

void Button::Click() {
    listeners_->Deliver();
}

} // namespace Engine
