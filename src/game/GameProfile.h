#pragma once

#include "framework/BaseDisposable.h"

#include <string>
#include <string_view>

namespace Game {

// The stored game profile: the level index reached, kept as compact JSON ({"levelIndex":3}).
class GameProfile final : public Vessik::Framework::BaseDisposable {
public:
    // The largest index a profile may hold: one more level can always be counted after it.
    static constexpr int MaxLevelIndex = 2147483646;

    int levelIndex = 0;

    GameProfile() = default;

    std::string ToJson() const;

    // Reads a stored form. A JSON object without levelIndex reads as 0. On bad data (not JSON, not an
    // object, or a levelIndex that is not an integer in 0 ... MaxLevelIndex) the record is left
    // unchanged, `fault` says what was wrong and the result is false.
    bool FromJson(std::string_view text, std::string& fault);
};

} // namespace Game
