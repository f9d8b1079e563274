#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string_view>

namespace Engine {
class Animator;
}

namespace Render {

// Motion read from a model's animation parameters, applied only at draw time:
//   "Run" true: a bob and a lean; "WinFight" fired within the last AttackSeconds: one of the attack moves
//   that "RandomAttack" picks (punch, kick, headbutt); "Dance" fired (and nothing newer): a hop and a spin.
// The model object carries the Animator; its children named FistLeft, FistRight and Head move with the
// moves. Nothing here writes to the scene or consumes a trigger.
class ProceduralAnimation {
public:
    static constexpr double kAttackSeconds = 0.8;

    enum class Move { None, Run, Punch, Kick, Headbutt, Dance };

    // A change of a local placement: the offset adds to the local position, the turn follows the local
    // rotation.
    struct Pose {
        glm::vec3 offset{0.0f};
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // What the model is doing now, and for how long it has been doing it.
    static Move CurrentMove(const Engine::Animator& animator, double& secondsIn);

    // The model's own pose (in its parent's space; scaled by the model's height scale).
    static Pose ModelPose(const Engine::Animator& animator, float modelScaleY);
    // A part's pose in the model's space, by the part's object name.
    static Pose PartPose(const Engine::Animator& animator, std::string_view partName);
};

} // namespace Render
