#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Marks a world object that world-space labels keep clear of on the screen: the box its own and its
// children's meshes cover there (a marker the player must see, such as the arrows of a move).
class LabelKeepOut final : public Component {
    SPOTFIGHT_COMPONENT(LabelKeepOut)
public:
    bool IsDrawn() const override { return true; }
    void VisitFields(FieldVisitor& /*v*/) override {}
};

} // namespace Engine
