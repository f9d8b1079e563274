#pragma once

#include "engine/store/StoredObject.h"
#include "framework/BaseDisposable.h"

#include <string>
#include <string_view>

namespace Game {

// The stored game profile: the level index reached, kept as compact JSON ({"levelIndex":3}).
// Members a newer version stored beside levelIndex are read back and written out again unchanged, as
// the text they were stored as.
class GameProfile final : public Vessik::Framework::BaseDisposable {
public:
    int levelIndex = 0;

    GameProfile() = default;

    std::string ToJson() const;

    // Reads a stored form. A JSON object without levelIndex reads as 0; a whole number written as a
    // decimal (5.0, 1e2) is that number. On bad data (what Engine::StoredObject refuses: not JSON, not
    // an object, too large, nested too deep, a key twice; or a levelIndex that is not a whole number
    // in 0 ... GameData::LevelIndex::Max) the record is left unchanged, `fault` says what was wrong
    // and the result is false.
    bool FromJson(std::string_view text, std::string& fault);

private:
    // The stored object as read.
    Engine::StoredObject _stored;
};

} // namespace Game
