#pragma once

#include "levels/Verdict.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Levels {

// A verdict on a level, and for a winnable one the order of fights that wins it.
struct SolveResult {
    Verdict verdict = Verdict::Unwinnable;
    // The ids of the spots fought, in order (for an unwinnable level: the longest order tried).
    std::vector<int> order;
    // The fighter's hit points after each fight of order.
    std::vector<std::int64_t> hpAfter;
    // The fighter's hit points at the start.
    std::int64_t startHp = 0;
    // Why the level cannot be won or decided; empty when it is winnable.
    std::string reason;
    // How many distinct search states were examined.
    std::size_t statesExamined = 0;
};

} // namespace Levels
