#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Engine {

// Beside an Animator: what the renderer's procedural motion of the model reads. The template names
// the animator parameters that start each move and the child parts the moves swing; the game sets
// how long a strike plays. A name left empty leaves that move or part still.
class MotionRig final : public Component {
    SPOTFIGHT_COMPONENT(MotionRig)
public:
    // Bool: the model runs while it is true.
    std::string runParameter;
    // Trigger: a strike starts when it fires and plays for strikeSeconds.
    std::string strikeParameter;
    // Integer: which strike plays.
    std::string strikeKindParameter;
    // Trigger: the model dances from when it fires until a newer move.
    std::string danceParameter;
    // Names of the model's children that the moves swing.
    std::string leftHandPart;
    std::string rightHandPart;
    std::string headPart;

    // Set by the game from its fighter settings; not authored, so that it is said in one place.
    double strikeSeconds = 0.0;

    void VisitFields(FieldVisitor& v) override {
        v.Field("runParameter", runParameter);
        v.Field("strikeParameter", strikeParameter);
        v.Field("strikeKindParameter", strikeKindParameter);
        v.Field("danceParameter", danceParameter);
        v.Field("leftHandPart", leftHandPart);
        v.Field("rightHandPart", rightHandPart);
        v.Field("headPart", headPart);
    }
};

} // namespace Engine
