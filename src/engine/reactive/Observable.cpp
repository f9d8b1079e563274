/*
 * Forwards timers and per-frame callbacks to the runtime current at the time of the call, and
 * binds handles to scene objects. AddTo returns the handle it was given, so the caller can also
 * keep it.
 */
#include "engine/reactive/Observable.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

DisposableHandle Observable::Timer(double seconds, std::function<void()> action, Clock clock) {
    return Runtime::Current().scheduler.After(seconds, std::move(action), clock);
}

DisposableHandle Observable::EveryUpdate(std::function<void()> action) {
    return Runtime::Current().EveryUpdate(std::move(action));
}

DisposableHandle AddTo(DisposableHandle handle, GameObject& object) {
    object.Bind(handle);
    return handle;
}

DisposableHandle AddTo(DisposableHandle handle, Component& component) {
    component.Bind(handle);
    return handle;
}

} // namespace Engine
