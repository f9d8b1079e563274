#pragma once

namespace Platform {

// Gives the game's vibrations (Engine::Vibration) to this platform's motor: in the browser its
// vibration where the browser has one; natively nothing (a desktop has no motor).
void InstallVibration();

} // namespace Platform
