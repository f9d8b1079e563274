#pragma once

// Watches a save while copies of the game play on it: reads the stored level index as another
// program would, and starts and stops the game as a background process.
#include "engine/json/Json.h"

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace E2e {

// The first column of the first row of a query, "(no row)", or "(cannot open)". Opening the file for
// writing, as the game does, rolls back a journal a killed copy left.
inline std::string QuerySave(const std::filesystem::path& save, const char* sql, bool readOnly = false) {
    sqlite3* db = nullptr;
    std::string text = "(cannot open)";
    if (sqlite3_open_v2(save.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        text = "(no row)";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

// The stored level index, when the save holds a readable profile.
inline std::optional<long> StoredIndex(const std::filesystem::path& save, bool readOnly = false) {
    const Engine::Json profile =
        Engine::Json::Parse(QuerySave(save, "SELECT value FROM prefs WHERE key = 'GameProfile'", readOnly))
            .value_or(Engine::Json());
    if (!profile.IsObject() || !profile["levelIndex"].IsInteger())
        return std::nullopt;
    return static_cast<long>(profile["levelIndex"].AsInt64());
}

// The game started in the background with the arguments; 0 when it could not be started.
inline pid_t StartSpotfight(std::vector<std::string> args) {
    args.insert(args.begin(), SPOTFIGHT_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

inline bool HasEnded(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

inline void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Reads the stored index over and over, as often as the save lets it, until `reached` holds for it;
// the index it held then. None when the game ended first, or when nothing happened for a long
// while (a guard against a hang, not a measure of speed: the game is expected to get there).
inline std::optional<long> WaitForIndex(const std::filesystem::path& save, pid_t pid,
                                        const std::function<bool(long)>& reached) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < giveUp && !HasEnded(pid)) {
        if (const std::optional<long> index = StoredIndex(save, true); index && reached(*index))
            return index;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

} // namespace E2e
