/*
 * Routes both the start and the resume to one call that fetches the instance for ApiKey and
 * connects it.
 */
#include "startup/AttributionInitializer.h"

#include "engine/core/Runtime.h"
#include "engine/services/IAttributionService.h"

namespace Game {

void AttributionInitializer::Start() {
    ConnectAttribution();
}

void AttributionInitializer::OnApplicationPause(bool paused) {
    // False means resumed.
    if (!paused)
        ConnectAttribution();
}

void AttributionInitializer::ConnectAttribution() {
    GetRuntime().services.Attribution().GetInstance(ApiKey).Connect();
}

} // namespace Game
