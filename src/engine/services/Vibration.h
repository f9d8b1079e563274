#pragma once

#include <functional>

namespace Engine {

// The device's vibration motor, as far as the platform has one: the game asks for short buzzes and
// the platform's sink (the browser's vibration on the page) gives them; with no sink, or switched
// off by the player, nothing happens.
class Vibration {
public:
    using Sink = std::function<void(int milliseconds)>;

    static void SetSink(Sink sink);
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void Vibrate(int milliseconds);
};

} // namespace Engine
