/*
 * Compares the session's state with what the previous call stored and turns the differences into
 * at most one message for the page. Observe gathers sentences through Say, a finished fight before
 * a level's end or start, and passes the text to JavaScript.
 */
#include "PageAnnouncer.h"

#include "data/LevelIndex.h"
#include "game/GameEntity.h"
#include "game/GameState.h"
#include "game/PlayerState.h"
#include "game/level/LevelEntity.h"
#include "host/GameSession.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
EM_JS(void, spotfight_page_announce, (const char* text), {
    if (Module.spotfightAnnounce)
        Module.spotfightAnnounce(UTF8ToString(text));
});
// clang-format on

namespace Web {

namespace {

std::string LevelName(int index) {
    return "Level " + std::to_string(GameData::LevelIndex::Number(index));
}

int HitPoints(const Host::GameSession& session) {
    const Game::GameEntity* game = session.Game();
    const Game::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
    return level && !level->IsDisposed() ? level->PlayerHp().Value() : 0;
}

// Adds a sentence to what this frame says.
void Say(std::string& said, const std::string& text) {
    if (!said.empty())
        said += ". ";
    said += text;
}

} // namespace

void PageAnnouncer::Observe(const Host::GameSession& session) {
    const std::optional<Game::GameState> phase = session.Phase();
    // The stored state stays untouched here, so the next known phase is compared with the last
    // known one.
    if (!phase)
        return;
    const int level = session.CurrentLevelIndex();
    const std::optional<Game::PlayerState> player = session.Player();
    const bool fighting = player == Game::PlayerState::FIGHTING;
    const auto isEnd = [](Game::GameState state) {
        return state == Game::GameState::WIN || state == Game::GameState::GAMEOVER;
    };
    const bool ended = isEnd(*phase);
    const bool wasEnded = phase_ && isEnd(*phase_);
    std::string said;

    // A level's end also closes the fight, even if the player still reads as FIGHTING.
    if (fighting_ && (!fighting || ended)) {
        const bool lost = *phase == Game::GameState::GAMEOVER || player == Game::PlayerState::GAMEOVER;
        Say(said, lost ? std::string("Fight lost")
                       : "Fight won: " + std::to_string(HitPoints(session)) + " hit points");
    }
    // Leaving out ended levels keeps the same result from being spoken again next frame.
    fighting_ = fighting && !ended;
    // An end is spoken only when the phase changes. A start needs a new index or a phase that was
    // ended, so replaying the same level is announced too.
    if (phase != phase_ && ended)
        Say(said, LevelName(level) + (*phase == Game::GameState::WIN ? " cleared" : " lost"));
    else if ((level != level_ || wasEnded) && !ended)
        Say(said, LevelName(level));
    phase_ = phase;
    level_ = level;

    if (!said.empty())
        spotfight_page_announce(said.c_str());
}

} // namespace Web
