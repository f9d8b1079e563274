#pragma once

#include "engine/scene/Component.h"

namespace Game {

// A component type that tutorial templates may carry; it has no fields and no behaviour.
class TutorialView final : public Engine::Component {
    SPOTFIGHT_COMPONENT(TutorialView)
};

} // namespace Game
