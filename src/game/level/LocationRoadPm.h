#pragma once

#include "engine/scene/Component.h"

namespace Game {

// A component type that road templates may carry; it has no fields and no behaviour.
class LocationRoadPm final : public Engine::Component {
    SPOTFIGHT_COMPONENT(LocationRoadPm)
};

} // namespace Game
