/*
 * Checks that the static PlayerPrefs calls reach the store installed in the Runtime, or an
 * in-memory one when none is installed, and that DefaultSavePath derives its result from the
 * environment. The Environment helper changes variables for one scope and puts the old values
 * back.
 */
#include "engine/store/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/store/DefaultSavePath.h"
#include "engine/store/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Engine::MemoryKeyValueStore;
using Engine::PlayerPrefs;

TEST(PlayerPrefs, GoesToTheStoreInstalledInTheRuntimeAndBackToMemory) {
    Engine::Runtime runtime;
    MemoryKeyValueStore store;
    store.SetString("GameProfile", R"({"levelIndex":7})");
    runtime.services.SetStore(&store);
    EXPECT_EQ(PlayerPrefs::GetString("GameProfile"), R"({"levelIndex":7})");
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");

    PlayerPrefs::SetString("GameProfile", R"({"levelIndex":8})");
    EXPECT_TRUE(PlayerPrefs::Save());
    // One flush in total after a write and a Save, so writing a value does not flush by itself.
    EXPECT_EQ(store.FlushCount(), 1u);
    EXPECT_EQ(store.GetString("GameProfile"), R"({"levelIndex":8})");
    PlayerPrefs::DeleteKey("GameProfile");
    EXPECT_FALSE(store.HasKey("GameProfile"));

    runtime.services.SetStore(nullptr);
    PlayerPrefs::SetString("only in memory", "1");
    EXPECT_TRUE(PlayerPrefs::HasKey("only in memory"));
    EXPECT_FALSE(store.HasKey("only in memory"));
    // The in-memory fallback is not owned by this test, so the key is removed rather than left for
    // others to find.
    PlayerPrefs::DeleteKey("only in memory");
}

// Sets or clears environment variables for one scope.
class Environment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before Apply, because setenv may invalidate the
        // pointer from getenv. The name is kept as a bare pointer and must outlive this object, as
        // a literal does.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        Apply(name, value);
    }
    ~Environment() {
        // Undoing in reverse matters when one name is set twice: going from A to B to C saves A,
        // then B, and restoring B, then A, ends at A.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            Apply(it->first, it->second);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(PlayerPrefsSavePath, FollowsTheDataHomeThenHomeThenTheWorkingFolder) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // An empty variable must behave like an unset one, for both names.
    const Case cases[] = {
        {"/data", "/home/p", "/data/spotfight/save.db"},
        {"", "/home/p", "/home/p/.local/share/spotfight/save.db"},
        {std::nullopt, "/home/p", "/home/p/.local/share/spotfight/save.db"},
        {std::nullopt, std::nullopt, "./spotfight-save.db"},
        {std::nullopt, "", "./spotfight-save.db"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so the variables are restored after each case and before the
        // next one saves them.
        Environment env;
        env.Set("XDG_DATA_HOME", c.dataHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(Engine::DefaultSavePath().string(), c.expected);
    }
}

} // namespace
