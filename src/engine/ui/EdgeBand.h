#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Marks a user-interface element that holds a band along an edge of the screen (a caption, a hint
// panel, a banner; a panel beside the board in landscape): the band from its rectangle to the nearer
// edge is kept clear of the world's framing (EventSystem::FreeArea).
class EdgeBand final : public Component {
    SPOTFIGHT_COMPONENT(EdgeBand)
public:
    void VisitFields(FieldVisitor& /*v*/) override {}
};

} // namespace Engine
