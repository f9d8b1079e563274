#include "game/GameProfileEntity.h"

#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/profile/CorruptProfileStore.h"
#include "game/GameProfile.h"

#include <memory>
#include <string>

namespace Game {

GameProfileEntity::GameProfileEntity(const Ctx& ctx)
    : _ctx(ctx) {
    AddUnsafe(_ctx.onLevelStart.Subscribe([this] { SaveProfile(); }));
    LoadProfile();
}

void GameProfileEntity::LoadProfile() {
    const std::string text = Engine::PlayerPrefs::GetString(ProfileKey);
    if (text.empty()) {
        Engine::Log::Info("[GameProfileEntity] Game profile is empty");
        return;
    }
    auto profile = std::make_shared<GameProfile>();
    std::string fault;
    if (!profile->FromJson(text, fault)) {
        // Bad stored data must not stop the game nor be lost: it is kept aside and play starts over.
        const std::string corruptKey = Vessik::Profile::CorruptProfileStore::Keep(ProfileKey, text);
        Engine::Log::WarningFormat("[GameProfileEntity] Game profile is corrupt ({0}); kept under \"{1}\", "
                                   "starting from level index 0",
                                   fault, corruptKey);
        _ctx.levelIndex.SetValue(0);
        profile->Dispose();
        return;
    }
    ParseProfile(*profile);
    profile->Dispose();
}

void GameProfileEntity::ParseProfile(const GameProfile& profile) {
    _ctx.levelIndex.SetValue(profile.levelIndex);
    Engine::Log::Info("[GameProfileEntity] Game profile is loaded");
}

void GameProfileEntity::SaveProfile() {
    auto profile = std::make_shared<GameProfile>();
    // What a newer version stored beside the index is read back so that it is written out again.
    std::string ignored;
    profile->FromJson(Engine::PlayerPrefs::GetString(ProfileKey), ignored);
    profile->levelIndex = _ctx.levelIndex.Value();
    Engine::PlayerPrefs::SetString(ProfileKey, profile->ToJson());
    Engine::PlayerPrefs::Save();
    profile->Dispose();
}

} // namespace Game
