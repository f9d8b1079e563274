#pragma once

namespace Engine {

// One parameter set recorded by an Animator.
struct AnimatorEvent {
    enum class Kind { Bool, Integer, Trigger, ResetTrigger };

    int id = 0;
    Kind kind = Kind::Bool;
    int value = 0; // bools as 0 or 1, triggers as 1, trigger resets as 0
    long frame = 0;
    double gameTime = 0.0;
};

} // namespace Engine
