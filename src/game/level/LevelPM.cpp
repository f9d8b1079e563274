/*
 * Judges taps and fights and announces the results. A tap on a reachable unvisited spot becomes
 * the target; when the fighter reaches it, the spot leaves the unvisited list and the fight is
 * decided at once, but its end is told only after the animation. Win and loss are then read from
 * that list and the fighter's current spot, so both must be up to date before the animation ends.
 */
#include "game/level/LevelPM.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace Game {

LevelPM::LevelPM(const Ctx& ctx)
    : _ctx(ctx) {
    // Fired before anything is subscribed or filled, so listeners to the start find the unvisited
    // list not yet set up by these rules.
    _ctx.onLevelStart.Notify();
    AddUnsafe(_ctx.onLocationSpotClick.SubscribeWithSkip([this](Spot spot) { OnLocationSpotClick(spot); }));
    AddUnsafe(
        _ctx.onLocationSpotReached.SubscribeWithSkip([this](Spot spot) { OnLocationSpotReached(spot); }));
    AddUnsafe(
        _ctx.onFightAnimationEnd.SubscribeWithSkip([this](bool isWinner) { OnFightAnimationEnd(isWinner); }));

    const GameData::LevelInfo& level = *_ctx.levelInfo;
    // Must come before the loop below, whose additions are counted through the observers it sets.
    FollowUnvisited();
    for (const auto& spot : level.locationSpots)
        if (level.IsEnemySpot(*spot))
            _ctx.unvisitedLocationSpots.Add(spot.get());
    Engine::Log::InfoFormat("Unvisited locations count: {0}", _ctx.unvisitedLocationSpots.Count());
    if (_ctx.lostAtDeadEnd != nullptr)
        _ctx.lostAtDeadEnd->SetValue(false);
}

void LevelPM::OnLocationSpotClick(Spot spot) {
    if (_ctx.playerState.Value() != PlayerState::WAITING) {
        Engine::Log::Info("Location spot wasn't set as a target due to player isn't in the awaiting state");
        return;
    }
    if (IsTransitAvailable(spot))
        SetTargetLocation(spot);
}

// Needs a non-null spot, which IsTransitAvailable has ensured.
void LevelPM::SetTargetLocation(Spot spot) {
    Engine::Log::InfoFormat("Location spot with id {0} was set as a target", spot->id);
    _ctx.targetLocationSpot.SetValue(spot);
}

void LevelPM::OnLocationSpotReached(Spot spot) {
    // Removed before the fight whatever its outcome, so the win check after the last fight finds
    // the list empty.
    _ctx.unvisitedLocationSpots.Remove(spot);
    Engine::Log::InfoFormat("Unvisited locations count: {0}", _ctx.unvisitedLocationSpots.Count());
    HandleFight(spot);
}

void LevelPM::HandleFight(Spot spot) {
    Engine::Log::Info("On Fight Start");
    _fightingSpotInfo = spot;
    // The fighter needs strictly more: 11 against 10 wins, 10 against 10 loses. A null spot counts
    // as a loss.
    const bool playerWins = spot != nullptr && _ctx.playerHp.Value() > spot->unitsHP;
    _ctx.onFightStart.Notify(playerWins, spot);
    Engine::Log::Info(playerWins ? "Player wins wight" : "Player looses fight");
}

void LevelPM::OnFightAnimationEnd(bool isWinner) {
    Engine::Log::Info("OnFightEnd");
    // The win is ruled out first because an empty unvisited list also leaves no spot to move to,
    // and a won level would otherwise read as a dead end.
    if (_ctx.lostAtDeadEnd != nullptr)
        _ctx.lostAtDeadEnd->SetValue(isWinner && !CheckForLevelWin() && CheckForLevelLoose());
    _ctx.onFightEnd.Notify(isWinner, _fightingSpotInfo);
    _fightingSpotInfo = nullptr;
    if (isWinner) {
        if (CheckForLevelWin()) {
            _ctx.onLevelWin.Notify();
            return;
        }
        if (CheckForLevelLoose())
            _ctx.onLevelLoss.Notify();
        return;
    }
    _ctx.onLevelLoss.Notify();
}

bool LevelPM::IsTransitAvailable(Spot target) const {
    const Spot current = _ctx.currentPlayerLocationSpot.Value();
    // The fighter's spot is set by the player entity; before that (or for a null tap) nothing moves.
    if (current == nullptr || target == nullptr)
        return false;
    if (current->id == target->id)
        return false;
    return IsLocationSpotsConnected(current, target) && IsUnvisited(target);
}

// Sizes the table before counting, takes in what the list already holds, then follows its add and
// remove notices. Counts, not flags, let a spot listed twice stay unvisited after one removal.
void LevelPM::FollowUnvisited() {
    _unvisitedById.assign(_ctx.levelInfo->locationSpots.size(), 0);
    for (const Spot spot : _ctx.unvisitedLocationSpots)
        CountUnvisited(spot, 1);
    AddUnsafe(_ctx.unvisitedLocationSpots.ObserveAdd(
        [this](const Engine::CollectionChange<Spot>& change) { CountUnvisited(change.value, 1); }));
    AddUnsafe(_ctx.unvisitedLocationSpots.ObserveRemove(
        [this](const Engine::CollectionChange<Spot>& change) { CountUnvisited(change.value, -1); }));
}

void LevelPM::CountUnvisited(Spot spot, int change) {
    if (IsLevelSpot(spot))
        _unvisitedById[static_cast<std::size_t>(spot->id)] += change;
}

// Comparing the pointer as well as the id keeps a spot of another level with the same id from
// touching this level's counts.
bool LevelPM::IsLevelSpot(Spot spot) const {
    const auto& spots = _ctx.levelInfo->locationSpots;
    return spot != nullptr && spot->id >= 0 && static_cast<std::size_t>(spot->id) < spots.size() &&
           spots[static_cast<std::size_t>(spot->id)].get() == spot;
}

// A spot from elsewhere is looked for in the list itself.
bool LevelPM::IsUnvisited(Spot spot) const {
    if (IsLevelSpot(spot))
        return _unvisitedById[static_cast<std::size_t>(spot->id)] > 0;
    return _ctx.unvisitedLocationSpots.Contains(spot);
}

// Only the spot stood on is asked, so a link counts in the direction it is listed.
bool LevelPM::IsLocationSpotsConnected(Spot spot, Spot target) {
    return spot->Lists(target->id);
}

bool LevelPM::CheckForLevelWin() const {
    return _ctx.unvisitedLocationSpots.Count() == 0;
}

// Only the spots the fighter's own spot lists can be moved to.
bool LevelPM::CheckForLevelLoose() const {
    const Spot current = _ctx.currentPlayerLocationSpot.Value();
    // With no current spot there is no move to make, which counts as lost.
    if (current == nullptr)
        return true;
    const auto& spots = _ctx.levelInfo->locationSpots;
    for (const int id : current->connectedSpotsIds) {
        if (id < 0 || static_cast<std::size_t>(id) >= spots.size())
            continue;
        const Spot spot = spots[static_cast<std::size_t>(id)].get();
        // One open neighbour is enough to play on; a spot with no neighbours falls through to a
        // loss.
        if (!spot->IsEmptyCell() && IsTransitAvailable(spot))
            return false;
    }
    return true;
}

} // namespace Game
