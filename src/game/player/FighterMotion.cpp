/*
 * Copies the settings' attack duration into the rig beside an animator; a null animator or a
 * missing rig leaves everything unchanged.
 */
#include "game/player/FighterMotion.h"

#include "engine/anim/MotionRig.h"
#include "engine/scene/GameObject.h"

namespace Game {

void FighterMotion::TimeStrikes(Engine::Animator* animator, const GameData::PlayerSettings& settings) {
    if (animator == nullptr)
        return;
    if (auto* rig = animator->GetGameObject().GetComponent<Engine::MotionRig>())
        rig->strikeSeconds = settings.AttackDuration();
}

} // namespace Game
