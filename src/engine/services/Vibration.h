#pragma once

#include <functional>

namespace Engine {

// The device's vibration motor, as far as the platform has one: the game asks for short buzzes and
// the platform's sink (the browser's vibration on the page) gives them; with no sink, or switched
// off by the running session's player (SessionServices::vibrationEnabled), nothing happens. The sink
// is the process's: a device has one motor, whichever session buzzes it.
class Vibration {
public:
    using Sink = std::function<void(int milliseconds)>;

    static void SetSink(Sink sink);
    // The running session's switch.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void Vibrate(int milliseconds);
};

} // namespace Engine
