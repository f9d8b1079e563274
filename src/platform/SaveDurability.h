#pragma once

namespace Platform {

// What a commit to the save must outlive before the game goes on. Either way a commit is whole or
// absent afterwards, never torn.
enum class SaveDurability {
    // The machine losing power: each commit is synced to the disk before it counts (a player's game).
    PowerCut,
    // The process ending at any moment, killed or crashed: a commit is handed to the system, which
    // writes it out on its own time; a power cut may lose the last commits (the bot's runs).
    ProcessEnd,
};

} // namespace Platform
