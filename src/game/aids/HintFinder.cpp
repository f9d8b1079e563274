/*
 * Answers "which fight next" by building a reduced copy of the level, letting the solver order the
 * fights on it, and mapping the first one back to the real level. The copy lives only for the
 * call, so the answer points into the caller's level instead.
 */
#include "game/aids/HintFinder.h"

#include "levels/Solver.h"

#include <algorithm>
#include <memory>

namespace Game {

namespace {

void CopySpot(const GameData::LocationSpotInfo& from, GameData::LocationSpotInfo& to) {
    to.id = from.id;
    to.unitsHP = from.unitsHP;
    to.position = from.position;
    to.connectedSpotsIds = from.connectedSpotsIds;
}

// The board left to play: a won spot becomes an empty cell, the fighter's spot the start record.
std::unique_ptr<GameData::LevelInfo> BoardFromHere(const GameData::LevelInfo& level,
                                                   const LevelStartState& played) {
    auto board = std::make_unique<GameData::LevelInfo>();
    board->spotsXSize = level.spotsXSize;
    board->spotsYSize = level.spotsYSize;
    const auto& won = played.fightsWon;
    const GameData::LocationSpotInfo* here = played.FighterSpot(level);
    for (const auto& spot : level.locationSpots) {
        auto copy = std::make_unique<GameData::LocationSpotInfo>();
        CopySpot(*spot, *copy);
        // Won spots are matched by address, so the won list must point into this same level.
        const bool left =
            spot->id == level.spawnSpot.id || std::find(won.begin(), won.end(), spot.get()) != won.end();
        // The fighter's own spot keeps its links, or the solver could not leave it.
        if (left && spot->id != here->id)
            copy->connectedSpotsIds.clear();
        board->locationSpots.push_back(std::move(copy));
    }
    // Copying writes unitsHP too, so the fighter's hit points must be set after it.
    CopySpot(*here, board->spawnSpot);
    board->spawnSpot.unitsHP = played.FighterHp(level);
    return board;
}

// The id serves as an index into the list, which works only while the copied board keeps every
// spot in the level's order.
const GameData::LocationSpotInfo* SpotWithId(const GameData::LevelInfo& level, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= level.locationSpots.size())
        return nullptr;
    return level.locationSpots[static_cast<std::size_t>(id)].get();
}

} // namespace

HintFinder::Answer HintFinder::NextFight(const GameData::LevelInfo& level, const LevelStartState& played) {
    const auto board = BoardFromHere(level, played);
    const Levels::SolveResult solved = Levels::Solve(*board);
    if (solved.verdict != Levels::Verdict::Winnable || solved.order.empty())
        return {nullptr, solved.reason};
    const GameData::LocationSpotInfo* next = SpotWithId(level, solved.order.front());
    // The solver's first fight is one the fighter wins; checked again against the real board.
    if (next == nullptr || next->unitsHP >= played.FighterHp(level))
        return {nullptr, "no fight that wins"};
    return {next, {}};
}

} // namespace Game
