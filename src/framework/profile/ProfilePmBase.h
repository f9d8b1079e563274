#pragma once

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/reactive/IDisposable.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/BaseDisposable.h"
#include "framework/profile/CorruptProfileStore.h"

#include <concepts>
#include <exception>
#include <memory>
#include <string>

namespace Vessik::Profile {

// A keeper of one profile record in the persistent store, under the key ProfileName(), as the JSON
// that T makes of itself (T provides to_json(Engine::Json&, const T&) and
// from_json(const Engine::Json&, T&)); from_json may throw on a value it cannot read. A stored value that
// cannot be read as T is logged at warning level and kept under the corrupt key (CorruptProfileStore);
// loading then goes on as if nothing had been stored.
template <class T>
requires std::derived_from<T, Engine::IDisposable> && std::default_initializable<T>
class ProfilePmBase : public Framework::BaseDisposable {
public:
    void Init() { LoadProfile(); }

protected:
    ProfilePmBase() = default;

    virtual std::string ProfileName() const = 0;
    virtual void OnLoaded() = 0;
    virtual void ParseProfile(T& profile) = 0;
    virtual void OverwriteProfile(T& profile) = 0;

    void SaveProfile() {
        auto profile = std::make_shared<T>();
        OverwriteProfile(*profile);
        Engine::Json json;
        to_json(json, static_cast<const T&>(*profile));
        Engine::PlayerPrefs::SetString(ProfileName(), json.Dump());
        Engine::PlayerPrefs::Save();
        profile->Dispose();
    }

private:
    void LoadProfile() {
        const std::string key = ProfileName();
        const std::string text = Engine::PlayerPrefs::GetString(key);
        if (auto profile = Read(key, text)) {
            ParseProfile(*profile);
            profile->Dispose();
        }
        OnLoaded();
    }

    static std::shared_ptr<T> Read(const std::string& key, const std::string& text) {
        if (text.empty())
            return nullptr;
        std::string fault;
        const std::optional<Engine::Json> json = Engine::Json::Parse(text);
        if (!json) {
            fault = "is not valid JSON";
        } else {
            try {
                auto profile = std::make_shared<T>();
                from_json(*json, *profile);
                return profile;
            } catch (const std::exception& error) {
                fault = std::string("cannot be read: ") + error.what();
            }
        }
        const std::string corruptKey = CorruptProfileStore::Keep(key, text);
        Engine::Log::WarningFormat("Stored profile \"{0}\" {1}; kept under \"{2}\"", key, fault, corruptKey);
        return nullptr;
    }
};

} // namespace Vessik::Profile
