#include "platform/Vibration.h"

#include "engine/services/Vibration.h"

#include <emscripten/emscripten.h>

namespace {

// The page asks the browser only where it can vibrate (phones; not every desktop browser).
// clang-format off
EM_JS(void, spotfight_vibrate, (int milliseconds), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function")
        navigator.vibrate(milliseconds);
});
// clang-format on

} // namespace

namespace Platform {

void InstallVibration() {
    Engine::Vibration::SetSink([](int milliseconds) { spotfight_vibrate(milliseconds); });
}

} // namespace Platform
