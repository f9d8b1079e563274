#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string_view>

namespace Engine {
class Animator;
class MotionRig;
} // namespace Engine

namespace Render {

// Motion read from a model's animation parameters, applied only at draw time. The model's MotionRig
// names the parameters and parts: the run parameter true: a bob and a lean; the strike trigger fired
// within the last strikeSeconds: one of the attack moves that the strike kind picks (punch, kick,
// headbutt); the dance trigger fired (and nothing newer): a hop and a spin. The model's children named
// as the rig's hand and head parts move with the moves. Nothing here writes to the scene or consumes a
// trigger.
class ProceduralAnimation {
public:
    enum class Move { None, Run, Punch, Kick, Headbutt, Dance };

    // A change of a local placement: the offset adds to the local position, the turn follows the local
    // rotation.
    struct Pose {
        glm::vec3 offset{0.0f};
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // What the model is doing now, and for how long it has been doing it.
    static Move CurrentMove(const Engine::Animator& animator, const Engine::MotionRig& rig,
                            double& secondsIn);

    // The model's own pose (in its parent's space; scaled by the model's height scale).
    static Pose ModelPose(const Engine::Animator& animator, const Engine::MotionRig& rig, float modelScaleY);
    // A part's pose in the model's space, by the part's object name.
    static Pose PartPose(const Engine::Animator& animator, const Engine::MotionRig& rig,
                         std::string_view partName);
};

} // namespace Render
