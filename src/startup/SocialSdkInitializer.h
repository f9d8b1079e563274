#pragma once

#include "engine/scene/Component.h"

namespace Game {

// Starts the social and app-events service as the scene loads, and reports the app's activation to it.
class SocialSdkInitializer final : public Engine::Component {
    SPOTFIGHT_COMPONENT(SocialSdkInitializer)

public:
    void Awake() override;

    // The completion handler of the service's initialisation. It touches no state of the component, so
    // it stays safe to call when the service completes after the component is gone.
    static void InitCallback();
};

} // namespace Game
