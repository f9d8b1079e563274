#pragma once

#include "content/PackLoader.h"
#include "engine/log/ILogSink.h"
#include "engine/services/AdMode.h"
#include "game/progress/CalendarDay.h"
#include "platform/SaveDurability.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Host {

// How a game session is set up: its content, save file, services, screen and log.
struct SessionOptions {
    static constexpr std::uint64_t kDefaultSeed = 20261223;

    std::filesystem::path contentDir;
    Content::PackOptions pack;
    // The save file; without one the profile lives in memory for the session.
    std::optional<std::filesystem::path> savePath;
    // What each commit to the save file outlives: a power cut for a player, a killed process for the bot.
    Platform::SaveDurability saveDurability = Platform::SaveDurability::PowerCut;
    // Where sent analytics events are appended; none keeps them in memory only.
    std::optional<std::filesystem::path> analyticsFile;
    Engine::AdMode adMode = Engine::AdMode::Fill;
    int width = 720;
    int height = 1280;
    std::uint64_t seed = kDefaultSeed;
    // The date the game takes as today (the day's level, days in a row); none: the clock's.
    std::optional<Game::CalendarDay> today;
    // A full-screen ad closes by itself after this much real time; 0 leaves it to its close button.
    double adAutoCloseSeconds = 3.0;
    // Every log line is also written here (not owned); lines are kept by the session either way.
    Engine::ILogSink* logOutput = nullptr;
    // One line "FRAME NAME" per sound started goes here (not owned); null: none.
    std::ostream* soundLog = nullptr;
    // Keep every log line in memory (tests read them); the bot needs none.
    bool keepLog = true;
};

} // namespace Host
