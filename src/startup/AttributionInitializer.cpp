/*
 * Start and an unpause share one connect call, which looks the service instance up by ApiKey
 * afresh instead of keeping it.
 */
#include "startup/AttributionInitializer.h"

#include "engine/services/AttributionService.h"

namespace Game {

void AttributionInitializer::Start() {
    ConnectAttribution();
}

void AttributionInitializer::OnApplicationPause(bool paused) {
    if (!paused)
        ConnectAttribution();
}

void AttributionInitializer::ConnectAttribution() {
    Engine::AttributionService::Current().GetInstance(ApiKey).Connect();
}

} // namespace Game
