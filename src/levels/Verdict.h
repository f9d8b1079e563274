#pragma once

namespace Levels {

// What the solver found out about a level.
enum class Verdict {
    Winnable,   // a winning order exists (and is given)
    Unwinnable, // no order of fights wins
    TooLarge,   // the board is beyond what the solver decides within its budget
};

const char* ToString(Verdict verdict);

} // namespace Levels
