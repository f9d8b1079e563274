/*
 * Plays a session by repeating one small decision: Run loops over Turn, and each Turn makes one
 * Move, which tries its cases in a fixed order and acts on the first that fits. WatchFighter turns
 * the game's state into the fighterWaiting_ flag, and Move spends that flag on one tap. PlanLevel
 * must run before NextSpot on each level, because it sizes visited_ and sets currentSpot_;
 * levelPlanned_ keeps track of that.
 */
#include "host/bot/Bot.h"

#include "data/LevelInfo.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAdMediationService.h"
#include "game/GameEntity.h"
#include "game/PlayerState.h"
#include "host/GameSession.h"
#include "levels/Solver.h"

#include <limits>

namespace Host {

namespace {
// Play that goes this long without a won fight, a tap or a pressed button has stalled; counted from
// the last progress, so a board of any size gets the same allowance for each of its fights.
constexpr long kFramesPerFightBudget = 60L * 60L * 10L;
} // namespace

Bot::Bot(GameSession& session, int levelsToPlay)
    : session_(session)
    , probe_(session)
    , levelsToPlay_(levelsToPlay) {}

// An unwinnable level leaves the plan empty, which sends NextSpot to its weakest-spot choice from
// the first tap.
void Bot::PlanLevel() {
    const GameData::LevelInfo& level = session_.CurrentLevel();
    const Levels::SolveResult solved = Levels::Solve(level);
    plan_ = solved.verdict == Levels::Verdict::Winnable ? solved.order : std::vector<int>{};
    nextPlanned_ = 0;
    visited_.assign(level.locationSpots.size(), false);
    currentSpot_ = level.spawnSpot.id;
    levelPlanned_ = true;
}

// The next spot of the plan; without one, the weakest unvisited spot the current one lists.
int Bot::NextSpot() {
    if (nextPlanned_ < plan_.size())
        return plan_[nextPlanned_++];
    const GameData::LevelInfo& level = session_.CurrentLevel();
    const auto& spots = level.locationSpots;
    // The spawn spot is held apart from locationSpots, so its id must not be used as an index
    // there.
    const GameData::LocationSpotInfo& current =
        currentSpot_ == level.spawnSpot.id ? level.spawnSpot : *spots[static_cast<std::size_t>(currentSpot_)];
    int best = -1;
    int bestHp = std::numeric_limits<int>::max();
    for (int id : current.connectedSpotsIds) {
        if (!level.IsEnemySpotAt(id) || visited_[static_cast<std::size_t>(id)])
            continue;
        const auto& spot = *spots[static_cast<std::size_t>(id)];
        // The strict comparison keeps the first listed of equals: of 30, 20 and 20 HP the first 20
        // wins. With no candidate the result stays -1, and Move steps a frame instead of tapping.
        if (spot.unitsHP < bestHp) {
            best = id;
            bestHp = spot.unitsHP;
        }
    }
    return best;
}

void Bot::NoteProgress() {
    lastProgressFrame_ = session_.Runtime().time.frameCount;
}

bool Bot::Overlaid() const {
    return session_.Ads().IsShowingFullScreenAd();
}

bool Bot::Stuck() const {
    return session_.Runtime().time.frameCount - lastProgressFrame_ > kFramesPerFightBudget;
}

void Bot::WatchFighter() {
    const Game::GameEntity* game = session_.Game();
    const Game::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
    const std::optional<Game::PlayerState> state = session_.Player();
    // Only a change counts, so one long wait gives one tap. The level is compared too, as a new
    // level may begin with the state already WAITING.
    if ((level != seenLevel_ || state != seenState_) && state == Game::PlayerState::WAITING) {
        fighterWaiting_ = true;
        NoteProgress();
    }
    seenLevel_ = level;
    seenState_ = state;
}

Bot::Result Bot::Run() {
    while (Turn()) {
    }
    return result_;
}

bool Bot::Turn() {
    if (!firstFrame_) {
        firstFrame_ = session_.Runtime().time.frameCount;
        lastProgressFrame_ = *firstFrame_;
    }
    const bool more = Move();
    result_.frames = session_.Runtime().time.frameCount - *firstFrame_;
    return more;
}

bool Bot::Move() {
    std::string error;
    if (result_.levelsWon + result_.levelsLost >= levelsToPlay_ || !result_.error.empty())
        return false;
    WatchFighter();
    // Checked before the ad, so an ad that stays up also ends the run.
    if (Stuck()) {
        result_.error = "the bot made no progress on level index " +
                        std::to_string(session_.CurrentLevelIndex()) + " within its frame budget of a fight";
        return false;
    }
    if (Overlaid()) {
        session_.Step(1);
        return true;
    }
    if (probe_.IsButtonActive(ScreenButton::Continue) || probe_.IsButtonActive(ScreenButton::Restart)) {
        const bool won = probe_.IsButtonActive(ScreenButton::Continue);
        // The last level is counted from its button alone, without a press: with 3 to play and 2
        // ended, the third ends the run here.
        if (result_.levelsWon + result_.levelsLost + 1 >= levelsToPlay_) {
            ++(won ? result_.levelsWon : result_.levelsLost);
            return false;
        }
        // A covered button waits a frame for whatever covers it to go.
        if (!probe_.Press(won ? ScreenButton::Continue : ScreenButton::Restart, error)) {
            session_.Step(1);
            return true;
        }
        // Counted only after a successful press; otherwise a covered button would count the same
        // level again each frame.
        ++(won ? result_.levelsWon : result_.levelsLost);
        levelPlanned_ = false;
        fighterWaiting_ = false;
        NoteProgress();
        return true;
    }
    if (probe_.IsButtonActive(ScreenButton::Start)) {
        if (!levelPlanned_)
            PlanLevel();
        if (!probe_.Press(ScreenButton::Start, error))
            session_.Step(1);
        return true;
    }
    if (fighterWaiting_) {
        if (!levelPlanned_)
            PlanLevel();
        const int spot = NextSpot();
        // Cleared even when no spot is found; WatchFighter sets it again at the next change to
        // waiting.
        fighterWaiting_ = false;
        if (spot >= 0) {
            visited_[static_cast<std::size_t>(spot)] = true;
            currentSpot_ = spot;
            probe_.TapSpot(spot, error);
            return true;
        }
    }
    session_.Step(1);
    return true;
}

} // namespace Host
