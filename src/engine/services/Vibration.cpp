/*
 * Sends buzzes to one process-wide sink, while the on/off switch is read from the running session
 * on each call.
 */
#include "engine/services/Vibration.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

Vibration::Sink& DeviceSink() {
    static Vibration::Sink sink;
    return sink;
}

} // namespace

void Vibration::SetSink(Sink sink) {
    DeviceSink() = std::move(sink);
}

void Vibration::SetEnabled(bool enabled) {
    Runtime::Current().services.vibrationEnabled = enabled;
}

bool Vibration::Enabled() {
    return Runtime::Current().services.vibrationEnabled;
}

void Vibration::Vibrate(int milliseconds) {
    // An empty std::function throws when called, so the sink is tested first.
    if (Enabled() && DeviceSink())
        DeviceSink()(milliseconds);
}

} // namespace Engine
