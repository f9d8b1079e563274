#include "platform/Vibration.h"

#include "engine/services/Vibration.h"

#include <emscripten/em_js.h>

namespace {

// The page asks the browser only where it can vibrate (phones; not every desktop browser).
EM_JS(void, spotfight_vibrate, (int milliseconds), {
    if (typeof navigator != = "undefined" && typeof navigator.vibrate == = "function")
        navigator.vibrate(milliseconds);
});

} // namespace

namespace Platform {

void InstallVibration() {
    Engine::Vibration::SetSink([](int milliseconds) { spotfight_vibrate(milliseconds); });
}

} // namespace Platform
