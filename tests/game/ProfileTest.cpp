/*
 * Checks how the level index travels between the key-value store and the running game.
 * GameProfileEntity reads the store while it is constructed, sets the observable index, and writes
 * the current index back on each level start. A value it cannot read is copied to a separate key
 * before a save can overwrite it, and play starts from 0. Further tests take GameProfile's own
 * conversion to and from text, and the ProfilePmBase framework class with a small profile made for
 * the purpose.
 */
#include "engine/core/JsonLimits.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "engine/log/LogCapture.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/BaseDisposable.h"
#include "framework/profile/ProfilePmBase.h"
#include "game/GameProfile.h"
#include "game/GameProfileEntity.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Game::GameProfileEntity;

// Construction leaves `entity` empty: loading happens inside the entity's constructor, so a test
// must seed the store and the index before it calls Build.
class ProfileTest : public testing::Test {
protected:
    ProfileTest() { runtime.services.SetStore(&store); }
    // A test may already have disposed the entity, so Dispose has to tolerate being called twice.
    ~ProfileTest() override {
        if (entity)
            entity->Dispose();
    }

    void Build() {
        entity = std::make_shared<GameProfileEntity>(
            GameProfileEntity::Ctx{.levelIndex = levelIndex, .onLevelStart = onLevelStart});
    }
    std::string Stored(const char* key = "GameProfile") const {
        return store.GetString(key).value_or("<none>");
    }

    Engine::Runtime runtime;
    Engine::MemoryKeyValueStore store;
    Engine::LogCapture log;
    Engine::ObservableValue<int> levelIndex{0};
    Vessik::Reactive::ReactiveTrigger onLevelStart;
    std::shared_ptr<GameProfileEntity> entity;
};

TEST_F(ProfileTest, FreshStoreLogsEmptyAndTheFirstLevelStartStoresIndexZero) {
    Build();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: [GameProfileEntity] Game profile is empty"}));
    EXPECT_EQ(levelIndex.Value(), 0);
    // Loading from an empty store writes nothing; the first write and its single flush come with
    // the level start.
    EXPECT_EQ(Stored(), "<none>");
    onLevelStart.Notify();
    EXPECT_EQ(Stored(), R"({"levelIndex":0})");
    EXPECT_EQ(store.FlushCount(), 1u);
}

TEST_F(ProfileTest, StoredIndexIsLoadedAndEveryLevelStartSavesTheCurrentIndex) {
    store.SetString("GameProfile", R"({"levelIndex":7})");
    std::vector<int> seen;
    // Skipping the current value leaves the initial 0 out, so `seen` shows that loading set the
    // index exactly once.
    auto handle = levelIndex.SubscribeSkipCurrent([&](int v) { seen.push_back(v); });
    Build();
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_TRUE(log.Contains("info: [GameProfileEntity] Game profile is loaded"));
    onLevelStart.Notify();
    EXPECT_EQ(Stored(), R"({"levelIndex":7})");
    // Changing the index does not save by itself; the next level start does, with one flush per
    // save.
    levelIndex.SetValue(8);
    onLevelStart.Notify();
    EXPECT_EQ(Stored(), R"({"levelIndex":8})");
    EXPECT_EQ(store.FlushCount(), 2u);
}

TEST_F(ProfileTest, ObjectWithoutLevelIndexLoadsAsZero) {
    // Starts away from 0, so the 0 checked below can only come from the load. A missing levelIndex
    // counts as 0 and not as corruption, hence no copy is kept aside.
    levelIndex.SetValue(4);
    store.SetString("GameProfile", R"({"other":1})");
    Build();
    EXPECT_EQ(levelIndex.Value(), 0);
    EXPECT_TRUE(log.Contains("info: [GameProfileEntity] Game profile is loaded"));
    EXPECT_FALSE(store.HasKey("GameProfile.corrupt"));
}

TEST_F(ProfileTest, DisposalEndsTheSave) {
    Build();
    entity->Dispose();
    onLevelStart.Notify();
    // The store began empty, so any save that outlived the disposal would show up as this key.
    EXPECT_FALSE(store.HasKey("GameProfile"));
}

// {"levelIndex":3,"x":...} nested `depth` deep in all, the top-level object counted.
const std::string& DeepProfile(int depth) {
    // The texts live until the program ends and map elements do not move when others are added, so
    // the c_str() pointers put into CorruptCase stay valid.
    static std::map<int, std::string> made;
    std::string& text = made[depth];
    if (text.empty()) {
        // The outer object is one level and the arrays supply the rest: depth 3 gives
        // {"levelIndex":3,"x":[[]]}. The depth must be at least 2, since with 1 there is no value
        // after "x".
        const auto inner = static_cast<std::size_t>(depth - 1);
        text = R"({"levelIndex":3,"x":)" + std::string(inner, '[') + std::string(inner, ']') + "}";
    }
    return text;
}

// {"levelIndex":3,"pad":"aaa..."} of exactly `bytes` bytes.
const std::string& PaddedProfile(std::size_t bytes) {
    // Kept for the life of the program, again because test parameters point into these texts.
    static std::map<std::size_t, std::string> made;
    std::string& text = made[bytes];
    if (text.empty()) {
        const std::string head = R"({"levelIndex":3,"pad":")";
        // The 2 stands for the closing quote and brace. The head is 23 bytes, so a request for 30
        // gets 5 letters of padding. Fewer than 25 bytes would wrap the unsigned subtraction.
        text = head + std::string(bytes - head.size() - 2, 'a') + "\"}";
    }
    return text;
}

// Both members are plain pointers, so what they point at must outlive the parameter list. `fault`
// is only the part of the warning between the brackets.
struct CorruptCase {
    const char* stored;
    const char* fault;
};

class CorruptProfile : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptProfile, IsKeptAsideLoggedAsAWarningAndPlayStartsFromZero) {
    const CorruptCase& c = GetParam();
    // This suite does not derive from ProfileTest, so it sets up its own runtime, store and log
    // before making the entity.
    Engine::Runtime runtime;
    Engine::MemoryKeyValueStore store;
    runtime.services.SetStore(&store);
    Engine::LogCapture log;
    store.SetString("GameProfile", c.stored);
    Engine::ObservableValue<int> levelIndex{0};
    Vessik::Reactive::ReactiveTrigger onLevelStart;
    auto entity = std::make_shared<GameProfileEntity>(
        GameProfileEntity::Ctx{.levelIndex = levelIndex, .onLevelStart = onLevelStart});

    EXPECT_EQ(levelIndex.Value(), 0);
    // The warning is the only line: neither the "empty" nor the "loaded" message accompanies a
    // corrupt value.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], std::string("warning: [GameProfileEntity] Game profile is corrupt (") +
                                  c.fault +
                                  "); kept under \"GameProfile.corrupt\", starting from level index 0");
    EXPECT_EQ(store.GetString("GameProfile.corrupt").value_or(""), c.stored);

    // The save after a corrupt load replaces the main key only, and the copy must still hold the
    // original text.
    onLevelStart.Notify();
    EXPECT_EQ(store.GetString("GameProfile").value_or(""), R"({"levelIndex":0})");
    EXPECT_EQ(store.GetString("GameProfile.corrupt").value_or(""), c.stored) << "the bad value is not lost";
    entity->Dispose();
}

// The upper bound is one below the largest int, which leaves room for the level number, index plus
// one. A rejected number is quoted as it was stored, so -1.0 is not shortened to -1. Duplicate
// keys are refused inside nested objects too, even in members the game does not use. The last two
// texts exceed the depth and size limits.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, CorruptProfile,
    testing::Values(
        CorruptCase{"{levelIndex:3", "it is not valid JSON"}, CorruptCase{"   ", "it is not valid JSON"},
        CorruptCase{"[3]", "it is not a JSON object"}, CorruptCase{"7", "it is not a JSON object"},
        CorruptCase{R"({"levelIndex":-1})", "its levelIndex -1 is not a whole number in 0 ... 2147483646"},
        CorruptCase{R"({"levelIndex":2147483647})",
                    "its levelIndex 2147483647 is not a whole number in 0 ... 2147483646"},
        CorruptCase{R"({"levelIndex":3.5})", "its levelIndex 3.5 is not a whole number in 0 ... 2147483646"},
        CorruptCase{R"({"levelIndex":"3"})",
                    "its levelIndex \"3\" is not a whole number in 0 ... 2147483646"},
        CorruptCase{R"({"levelIndex":-1.0})",
                    "its levelIndex -1.0 is not a whole number in 0 ... 2147483646"},
        CorruptCase{R"({"levelIndex":3,"levelIndex":90})",
                    "the key \"levelIndex\" appears twice in one object"},
        CorruptCase{R"({"levelIndex":3,"skin":{"hat":1,"hat":2}})",
                    "the key \"hat\" appears twice in one object"},
        CorruptCase{DeepProfile(100000).c_str(), "it is nested more than 512 deep"},
        CorruptCase{PaddedProfile(Engine::JsonLimits::MaxTextBytes + 1).c_str(),
                    "it is larger than the limit of 4 MiB"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return "Value" + std::to_string(info.index); });

// A number is judged by its value and not by its spelling: 1e2 is accepted as 100. Writing
// normalises it, so the saved text has plain digits.
TEST(GameProfileRecord, WholeNumbersWrittenAsDecimalsAreTheirValue) {
    const std::pair<const char*, int> cases[] = {{R"({"levelIndex":5.0})", 5},
                                                 {R"({"levelIndex":1e2})", 100},
                                                 {R"({"levelIndex":-0.0})", 0},
                                                 {R"({"levelIndex":2.147483646e9})", 2147483646}};
    for (const auto& [text, index] : cases) {
        Game::GameProfile profile;
        std::string fault;
        ASSERT_TRUE(profile.FromJson(text, fault)) << text << ": " << fault;
        EXPECT_EQ(profile.levelIndex, index) << text;
        EXPECT_EQ(profile.ToJson(), R"({"levelIndex":)" + std::to_string(index) + "}") << text;
    }
    Game::GameProfile profile;
    std::string fault;
    // One above the largest accepted index, so the exponent form does not get round the range
    // check.
    EXPECT_FALSE(profile.FromJson(R"({"levelIndex":2.147483647e9})", fault));
}

// Members the profile does not know are carried from load to save. Only the levelIndex text
// changes, and the order of members stays as stored.
TEST_F(ProfileTest, MembersOfANewerVersionSurviveEverySave) {
    store.SetString("GameProfile", R"({"levelIndex":3,"coins":50,"skin":{"hat":"red"}})");
    Build();
    EXPECT_EQ(levelIndex.Value(), 3);
    onLevelStart.Notify();
    EXPECT_EQ(Stored(), R"({"levelIndex":3,"coins":50,"skin":{"hat":"red"}})");
    levelIndex.SetValue(4);
    onLevelStart.Notify();
    EXPECT_EQ(Stored(), R"({"levelIndex":4,"coins":50,"skin":{"hat":"red"}})");
}

TEST_F(ProfileTest, EachCorruptValueIsKeptUnderItsOwnKey) {
    // With the first key already taken by a different text, the new bad value must move on to the
    // suffix "-2" instead of overwriting it.
    store.SetString("GameProfile.corrupt", "the first bad value");
    store.SetString("GameProfile", "the second bad value");
    Build();
    EXPECT_TRUE(
        log.Contains("warning: [GameProfileEntity] Game profile is corrupt (it is not valid JSON); kept "
                     "under \"GameProfile.corrupt-2\", starting from level index 0"));
    onLevelStart.Notify();
    EXPECT_EQ(Stored("GameProfile.corrupt"), "the first bad value");
    EXPECT_EQ(Stored("GameProfile.corrupt-2"), "the second bad value");

    // The same bad value found again (its save failed) reuses its key instead of filling the store.
    entity->Dispose();
    // The level start above replaced the main value, so the bad text is put back to be found
    // again. It equals the copy under "-2", and no third key is made.
    store.SetString("GameProfile", "the second bad value");
    Build();
    EXPECT_FALSE(store.HasKey("GameProfile.corrupt-3"));
}

// Each limit is tried at its last accepted value and one past it. The accepted texts must also
// come back unchanged, which shows that large or deep unknown members survive a save in full.
TEST(GameProfileRecord, DepthAndSizeLimitsAreHeldOnBothSides) {
    const std::pair<std::string, bool> cases[] = {
        {DeepProfile(Engine::JsonLimits::MaxNestingDepth), true},
        {DeepProfile(Engine::JsonLimits::MaxNestingDepth + 1), false},
        {PaddedProfile(Engine::JsonLimits::MaxTextBytes), true},
        {PaddedProfile(Engine::JsonLimits::MaxTextBytes + 1), false},
    };
    for (const auto& [text, readable] : cases) {
        Game::GameProfile profile;
        std::string fault;
        EXPECT_EQ(profile.FromJson(text, fault), readable) << text.size() << " bytes: " << fault;
        if (readable) {
            EXPECT_EQ(profile.levelIndex, 3);
            EXPECT_EQ(profile.ToJson(), text) << "kept as stored";
        }
    }
}

TEST(GameProfileRecord, UnknownMembersAreWrittenBackAsTheirStoredText) {
    Game::GameProfile profile;
    std::string fault;
    ASSERT_TRUE(profile.FromJson("\xEF\xBB\xBF { \"skin\" : { \"hat\" : [1, 2.50, \"\\u0041\"] } ,"
                                 "\"levelIndex\": 4 }",
                                 fault))
        << fault;
    EXPECT_EQ(profile.levelIndex, 4);
    profile.levelIndex = 5;
    EXPECT_EQ(profile.ToJson(), R"({"skin":{ "hat" : [1, 2.50, "\u0041"] },"levelIndex":5})");
}

TEST(GameProfileRecord, LargestIndexRoundTrips) {
    Game::GameProfile profile;
    std::string fault;
    ASSERT_TRUE(profile.FromJson(R"({"levelIndex":2147483646})", fault)) << fault;
    EXPECT_EQ(profile.levelIndex, 2147483646);
    EXPECT_EQ(profile.ToJson(), R"({"levelIndex":2147483646})");
}

// A profile record as a game might keep one through the framework base.
class CoinsProfile final : public Vessik::Framework::BaseDisposable {
public:
    int coins = 0;
};

void to_json(Engine::Json& json, const CoinsProfile& profile) {
    json = Engine::Json{{"coins", profile.coins}};
}
// A missing "coins" makes this conversion fail, which is why {"gold":1} counts as unreadable in
// the test below.
void from_json(const Engine::Json& json, CoinsProfile& profile) {
    profile.coins = static_cast<int>(json.At("coins").AsInt64());
}

class CoinsKeeper final : public Vessik::Profile::ProfilePmBase<CoinsProfile> {
public:
    // Starts at -1, which differs from the profile's default of 0, so a test can tell whether
    // ParseProfile ran at all.
    int coins = -1;
    int loadedCalls = 0;
    void Save() { SaveProfile(); }

protected:
    std::string ProfileName() const override { return "Coins"; }
    void OnLoaded() override { ++loadedCalls; }
    // The two overrides carry the value in opposite directions: ParseProfile takes it out of the
    // loaded record, OverwriteProfile puts it in before a save.
    void ParseProfile(CoinsProfile& profile) override { coins = profile.coins; }
    void OverwriteProfile(CoinsProfile& profile) override { profile.coins = coins; }
};

TEST(ProfilePmBase, LoadsParsesSavesAndKeepsUnreadableDataAside) {
    Engine::Runtime runtime;
    Engine::MemoryKeyValueStore store;
    runtime.services.SetStore(&store);
    Engine::LogCapture log;

    auto fresh = std::make_shared<CoinsKeeper>();
    fresh->Init();
    EXPECT_EQ(fresh->loadedCalls, 1);
    // With nothing stored, OnLoaded is still called but ParseProfile is not, so the keeper's own
    // value stands.
    EXPECT_EQ(fresh->coins, -1);
    fresh->coins = 12;
    fresh->Save();
    EXPECT_EQ(store.GetString("Coins").value_or(""), R"({"coins":12})");
    EXPECT_EQ(store.FlushCount(), 1u);

    // A second keeper shares the store, so its 12 must have come from the saved text.
    auto again = std::make_shared<CoinsKeeper>();
    again->Init();
    EXPECT_EQ(again->coins, 12);

    store.SetString("Coins", R"({"gold":1})");
    auto broken = std::make_shared<CoinsKeeper>();
    broken->Init();
    // Unreadable data is treated like an empty store: the value stays untouched and OnLoaded still
    // runs once, while the text is kept under the ".corrupt" key.
    EXPECT_EQ(broken->coins, -1);
    EXPECT_EQ(broken->loadedCalls, 1);
    EXPECT_EQ(store.GetString("Coins.corrupt").value_or(""), R"({"gold":1})");
    ASSERT_FALSE(log.Lines().empty());
    // rfind limited to position 0 is a starts-with test, which leaves the wording of the reason
    // after the colon open.
    EXPECT_EQ(log.Lines().back().rfind("warning: Stored profile \"Coins\" cannot be read: ", 0), 0u);
}

} // namespace
