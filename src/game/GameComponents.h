#pragma once

namespace Game {

// Registers every scene component type of the game (start-up components included) with the
// component registry, so that authored templates can name them. Safe to call more than once.
void RegisterGameComponents();

} // namespace Game
