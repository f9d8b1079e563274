#pragma once

namespace Engine {

class InputState;

// Placeholder until the UI model lands: routes pointer releases to buttons.
class EventSystem {
public:
    void Process(const InputState& /*input*/) {}
};

} // namespace Engine
