#pragma once

#include "data/PlayerSettings.h"
#include "engine/anim/Animator.h"

namespace Game {

// The timing rule shared by the player's fighter and the enemies: a drawn strike lasts what the
// settings' AttackDuration says, the same time the fight waits before it ends.
class FighterMotion {
public:
    // Gives the MotionRig beside the animator (if the template has one) the settings' strike length.
    static void TimeStrikes(Engine::Animator* animator, const GameData::PlayerSettings& settings);
};

} // namespace Game
