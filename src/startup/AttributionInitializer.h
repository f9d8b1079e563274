#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Game {

// Connects the install-attribution service when the scene starts and every time the app comes back
// from the background.
class AttributionInitializer final : public Engine::Component {
    SPOTFIGHT_COMPONENT(AttributionInitializer)

public:
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("ApiKey", ApiKey); }

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ConnectAttribution();

    // The key under which the attribution service knows the app; authored in the scene. A secret: it
    // goes to the service only and is never logged.
    std::string ApiKey;
};

} // namespace Game
