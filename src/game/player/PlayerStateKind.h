#pragma once

namespace Game::PlayerStates {

// Which state the fighter's state machine is asked to enter next.
enum class PlayerStateKind { Waiting, Transition, Fighting, GameOver };

} // namespace Game::PlayerStates
