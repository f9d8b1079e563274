#pragma once

#include "engine/reactive/ObservableValue.h"
#include "framework/BaseDisposable.h"
#include "framework/reactive/ReactiveTrigger.h"

namespace Game {

class GameProfile;

// Loads the stored level index into the game's level index when the game is built and saves it at
// every level start.
class GameProfileEntity final : public Vessik::Framework::BaseDisposable {
public:
    static constexpr const char* ProfileKey = "GameProfile";

    struct Ctx {
        Engine::ObservableValue<int>& levelIndex;
        Vessik::Reactive::ReactiveTrigger& onLevelStart;
    };

    explicit GameProfileEntity(const Ctx& ctx);

private:
    void LoadProfile();
    void SaveProfile();
    void ParseProfile(const GameProfile& profile);

    const Ctx _ctx;
};

} // namespace Game
