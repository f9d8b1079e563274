#pragma once

#include "data/LevelInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Levels {

// A level's enemy spots (non-empty cells other than the spawn), numbered 0..count-1 so that sets of
// them are bitmasks. The spawn is "bit" -1. Built for boards of up to 64 enemy spots; on larger ones
// only the lists are filled, not the masks.
struct SolverBoard {
    std::vector<int> targets;            // bit -> spot id
    std::vector<int> bitOfSpot;          // spot id -> bit, or -1
    std::vector<std::int64_t> hp;        // bit -> hit points
    std::vector<std::vector<int>> moves; // bit -> bits of the targets its own list holds, in list order
    std::vector<int> firstMoves;         // bits the spawn record lists
    std::vector<std::uint64_t> outMask;  // bit -> the targets its list holds, without itself
    std::vector<std::uint64_t> inMask;   // bit -> the targets whose lists hold it, without itself
    std::uint64_t firstMask = 0;         // the targets the spawn lists
    std::vector<int> byHp;               // bits in order of rising hit points
    std::int64_t startHp = 0;
    // When the roads (either direction, spawn included) join only spots of alternating colour, the
    // targets of the spawn's colour; bipartite tells whether such a colouring exists.
    bool bipartite = false;
    std::uint64_t spawnColour = 0;
    std::uint64_t full = 0;

    explicit SolverBoard(const GameData::LevelInfo& level);

    std::size_t Count() const { return targets.size(); }
    const std::vector<int>& MovesFrom(int bit) const;
    std::uint64_t OutOf(int bit) const {
        return bit < 0 ? firstMask : outMask[static_cast<std::size_t>(bit)];
    }
    // Whether the spot at bit (the spawn for -1) has the spawn's colour.
    bool SpawnColoured(int bit) const { return bit < 0 || ((spawnColour >> bit) & 1U) != 0; }
    std::string Name(int bit) const;
    std::vector<int> SpotIds(const std::vector<int>& bits) const;

    // Whether no order can finish from `at` with `visited`, judged without trying orders. Each bound
    // is necessary for a win, so cutting a branch on it never loses one:
    // - every unvisited spot must be reachable from `at` through unvisited spots;
    // - at most one unvisited spot may lead to no other unvisited spot (it has to be the last);
    // - taking the beatable unvisited spots weakest first, ignoring roads, must beat them all;
    // - on a two-coloured board the moves alternate colours, so the unvisited spots of each colour
    //   are fixed in number.
    bool Hopeless(int at, std::uint64_t visited, std::int64_t fighterHp) const {
        return BrokenBound(at, visited, fighterHp).kind != Bound::None;
    }
    // Which of those bounds fails, in words; empty when they leave hope.
    std::string WhyHopeless(int at, std::uint64_t visited, std::int64_t fighterHp) const;

    // Why the fighter at `at` with `hp` and these spots visited cannot go on.
    std::string WhyStuck(int at, std::uint64_t visited, std::int64_t fighterHp) const;

private:
    enum class Bound { None, Unreachable, TwoLast, TooStrong, Colours };
    struct Broken {
        Bound kind = Bound::None;
        int bit = -1;           // the spot the bound names
        std::int64_t first = 0; // the figures it names
        std::int64_t second = 0;
    };
    Broken BrokenBound(int at, std::uint64_t visited, std::int64_t fighterHp) const;
    std::vector<int> ListedTargets(const std::vector<int>& ids) const;
    void Colour();
};

} // namespace Levels
