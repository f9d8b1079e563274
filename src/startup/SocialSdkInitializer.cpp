/*
 * Activates the app at once when the service is already initialised, and otherwise starts the
 * initialisation and leaves activation to its static callback.
 */
#include "startup/SocialSdkInitializer.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/services/ISocialService.h"
#include "engine/services/SocialService.h"

#include <string>

namespace Game {

void SocialSdkInitializer::Awake() {
    auto& service = GetRuntime().services.Social();
    if (service.IsInitialized()) {
        service.ActivateApp();
        return;
    }
    service.Init(&SocialSdkInitializer::InitCallback);
}

void SocialSdkInitializer::InitCallback() {
    // A static function has no component to ask for the runtime, so the service comes from
    // Current().
    auto& service = Engine::SocialService::Current();
    if (service.IsInitialized()) {
        service.ActivateApp();
        return;
    }
    Engine::Log::Info("Failed to Initialize the " + std::string(Engine::ISocialService::kServiceName) +
                      " SDK");
}

} // namespace Game
