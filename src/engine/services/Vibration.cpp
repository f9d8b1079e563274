#include "engine/services/Vibration.h"

namespace Engine {

namespace {

struct State {
    Vibration::Sink sink;
    bool enabled = true;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

void Vibration::SetSink(Sink sink) {
    Current().sink = std::move(sink);
}

void Vibration::SetEnabled(bool enabled) {
    Current().enabled = enabled;
}

bool Vibration::Enabled() {
    return Current().enabled;
}

void Vibration::Vibrate(int milliseconds) {
    const State& state = Current();
    if (state.enabled && state.sink)
        state.sink(milliseconds);
}

} // namespace Engine
