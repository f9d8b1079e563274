#pragma once

#include "engine/core/Scheduler.h"
#include "engine/reactive/IDisposable.h"

#include <functional>

namespace Engine {

class Component;
class GameObject;

// Timer and frame streams of the running engine.
class Observable {
public:
    // Calls `action` once, `seconds` from now (scaled game time unless told otherwise).
    static DisposableHandle Timer(double seconds, std::function<void()> action, Clock clock = Clock::Scaled);
    // Calls `action` once per frame, in the frame's per-frame stage.
    static DisposableHandle EveryUpdate(std::function<void()> action);
};

// Ends the subscription when the object (or the component's object) is destroyed; returns it.
DisposableHandle AddTo(DisposableHandle handle, GameObject& object);
DisposableHandle AddTo(DisposableHandle handle, Component& component);

} // namespace Engine
