#pragma once

#include "data/LevelInfo.h"

#include <memory>
#include <string>

namespace GameData {

// Where a level of the catalogue is read from when it is first played (a pack's level file).
class LevelSource {
public:
    virtual ~LevelSource() = default;
    // The level, or null with `fault` saying where and what is wrong.
    virtual std::unique_ptr<LevelInfo> Read(std::string& fault) const = 0;
};

} // namespace GameData
