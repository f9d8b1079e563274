#pragma once

#include "data/LevelInfo.h"

#include <string>

namespace Levels {

// A level in the pack's file format, one spot a line, as the bundled levels are written.
std::string WriteLevelJson(const GameData::LevelInfo& level);

} // namespace Levels
