/*
 * Checks the game from the outside in three groups: a full session with its key-value store, the
 * single root object, and the level flow on its own. Session tests build content from small level
 * plans, may seed the stored profile, start the game, act through a probe that taps spots and
 * presses buttons, and then read the store, the log and the live objects. Root tests create a
 * second root by hand beside or after the session's own. The flow tests leave out the session and
 * send win, loss and button triggers straight to GamePM, recording loads and milestones in one
 * list so that their order can be compared.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/store/IKeyValueStore.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/EnterPoint.h"
#include "game/GamePM.h"
#include "game/Root.h"
#include "game/support/ContentFixture.h"
#include "game/support/DestroyProbe.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using GameTest::BuildContent;
using GameTest::ContentOptions;
using GameTest::DestroyProbe;
using GameTest::LevelPlan;
using Host::GameSession;
using Host::ScreenButton;

// Three levels told apart by their number of spots (2, 3 and 4): weak enemies joined to the spawn and
// in a chain 1 - 2 - 3, so a level is won by taking them in order.
std::vector<LevelPlan> ThreeLevels() {
    // For n = 3 the loop gives spot 0 the connections {1, 2}, spot 1 the links {0, 2} and spot 2
    // the link {0}. The chain links point forward only, so taking the spots out of order can lead
    // to a dead end.
    std::vector<LevelPlan> levels;
    for (int n = 2; n <= 4; ++n) {
        LevelPlan level{0, {{10, {0, 0, 0}, {}}}};
        for (int i = 1; i < n; ++i) {
            level.spots[0].connections.push_back(i);
            std::vector<int> links{0};
            // The last spot has no successor; without this check it would link to an id that does
            // not exist.
            if (i + 1 < n)
                links.push_back(i + 1);
            // The z coordinate alternates between 2 and 0, so the spots do not lie on one straight
            // line.
            level.spots.push_back(
                {1, {4.0f * static_cast<float>(i), 0, 2.0f * static_cast<float>(i % 2)}, links});
        }
        levels.push_back(level);
    }
    return levels;
}

// Returns a session that is not yet started. The stored profile has to be written before Start,
// which reads it, and a null pointer leaves the store empty to imitate a first run.
std::unique_ptr<GameSession> Session(std::vector<LevelPlan> levels, const char* stored = nullptr,
                                     ContentOptions options = {}) {
    auto session =
        std::make_unique<GameSession>(BuildContent(std::move(levels), options), Host::SessionOptions{});
    if (stored)
        session->Store().SetString("GameProfile", stored);
    return session;
}

std::size_t CountNamed(const GameSession& session, const std::string& name) {
    std::size_t count = 0;
    session.Runtime().scene.ForEachLiveObject(
        [&](Engine::GameObject& o) { count += o.Name() == name ? 1 : 0; });
    return count;
}

// Compares whole lines, so the expected text must include the level prefix such as "info: ".
bool Logged(const GameSession& session, const std::string& line) {
    const auto& lines = session.LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The spot must be tappable at this moment. A probe failure ends this helper and prints the
// probe's own reason, but the calling test goes on.
void TapSpot(GameSession& session, int id) {
    std::string error;
    ASSERT_TRUE(Host::SessionProbe(session).TapSpot(id, error)) << error;
}

void Press(GameSession& session, ScreenButton button) {
    std::string error;
    ASSERT_TRUE(Host::SessionProbe(session).Press(button, error)) << error;
}

TEST(GameShell, FreshStoreShowsTheFirstLevelAndStoresIndexZero) {
    auto session = Session(ThreeLevels());
    session->Start();
    EXPECT_TRUE(Logged(*session, "info: [GameProfileEntity] Game profile is empty"));
    // The index is written at start, before the player has done anything.
    EXPECT_EQ(session->Store().GetString("GameProfile").value_or(""), R"({"levelIndex":0})");
    EXPECT_EQ(CountNamed(*session, "Spot"), 2u) << "Levels[0]";
    EXPECT_EQ(CountNamed(*session, "CameraRig"), 1u) << "exactly one level";
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start));
    EXPECT_FALSE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue));
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    EXPECT_TRUE(Game::Root::RootExists());
    session->Stop();
    EXPECT_FALSE(Game::Root::RootExists());
}

TEST(GameShell, StoredIndexFiveWithThreeLevelsShowsTheThirdAndKeepsTheIndex) {
    auto session = Session(ThreeLevels(), R"({"levelIndex":5})");
    session->Start();
    // 5 mod 3 is 2, and Levels[2] is the plan with four spots. The stored index stays 5 because
    // the wrapping applies to the choice of level alone.
    EXPECT_EQ(CountNamed(*session, "Spot"), 4u) << "Levels[5 mod 3]";
    EXPECT_EQ(session->Store().GetString("GameProfile").value_or(""), R"({"levelIndex":5})");
}

TEST(GameShell, CorruptProfileStartsFromTheFirstLevelAndKeepsTheBadValue) {
    auto session = Session(ThreeLevels(), R"({"levelIndex":"two"})");
    session->Start();
    EXPECT_EQ(CountNamed(*session, "Spot"), 2u);
    EXPECT_EQ(session->Store().GetString("GameProfile").value_or(""), R"({"levelIndex":0})");
    // The unreadable text is moved to a key of its own before the default profile takes its place,
    // so the player's data is not lost.
    EXPECT_EQ(session->Store().GetString("GameProfile.corrupt").value_or(""), R"({"levelIndex":"two"})");
}

TEST(GameShell, ContinueFromIndexTwoDisposesTheOldLevelBeforeBuildingTheFirstAndStoresThree) {
    ContentOptions options;
    options.destroyProbes = true;
    // Levels[2] is won by beating its three weak enemies.
    auto session = Session(ThreeLevels(), R"({"levelIndex":2})", options);
    session->Start();
    Press(*session, ScreenButton::Start);
    // Ascending ids follow the forward chain, so an unvisited spot stays reachable after each win
    // until the last.
    for (int id = 1; id <= 3; ++id) {
        TapSpot(*session, id);
        // The wait covers both the run and the fight. A tap made before the player is awaiting
        // again would be refused, as the dead end test shows.
        session->Wait(4.0);
    }
    ASSERT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Continue));
    // Drops the entries of the first build, so the record starts with what Continue destroys and
    // creates.
    DestroyProbe::Created().clear();
    Press(*session, ScreenButton::Continue);

    EXPECT_EQ(session->Store().GetString("GameProfile").value_or(""), R"({"levelIndex":3})");
    EXPECT_EQ(CountNamed(*session, "Spot"), 2u) << "Levels[3 mod 3]";
    // The record mixes both kinds of events: a plain name is a creation and a name with a leading
    // minus is a destruction.
    const auto& order = DestroyProbe::Created();
    const auto firstNew = std::find(order.begin(), order.end(), "CameraRig");
    const auto lastOld = std::find(order.rbegin(), order.rend(), "-CameraRig");
    // Both searches must succeed before the comparison means anything. A missing new rig would
    // give the full length and a missing old one would give 0, and either could let the comparison
    // pass.
    ASSERT_NE(firstNew, order.end());
    ASSERT_NE(lastOld, order.rend());
    // base() points one past the element found, so the left side is the old rig's position plus
    // one. With "-CameraRig" at 0, "-Biome0" at 1 and "CameraRig" at 2, the check reads 1 < 2 and
    // holds.
    EXPECT_LT(std::distance(order.begin(), lastOld.base()), std::distance(order.begin(), firstNew))
        << "the old rig goes before the new one is made";
    // Counting up to the first new rig shows that the old scenery, too, was gone before the new
    // level began.
    EXPECT_EQ(std::count(order.begin(), firstNew, "-Biome0"), 1);
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start));
}

TEST(GameShell, AWonFightAtADeadEndLosesTheLevelWithoutACameraShot) {
    // 0 lists 1 and 2; 1 lists only 0, so after winning at 1 nothing is reachable while 2 is unvisited.
    auto session = Session({{0, {{10, {0, 0, 0}, {1, 2}}, {1, {4, 0, 0}, {0}}, {1, {-4, 0, 2}, {0}}}}});
    session->Start();
    Press(*session, ScreenButton::Start);
    TapSpot(*session, 1);
    // Clears the lines of the start and the first tap, so the checks below can match only what
    // happens from here on.
    session->ClearLog();
    TapSpot(*session, 2); // while the fighter runs
    EXPECT_TRUE(Logged(
        *session, "info: Location spot wasn't set as a target due to player isn't in the awaiting state"));
    session->Wait(4.0);
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Restart));
    EXPECT_TRUE(Logged(*session, "info: Player wins wight"));
    EXPECT_EQ(session->Runtime().tweens.ActiveCount(), 0u) << "no closing shot after a dead end";
    Press(*session, ScreenButton::Restart);
    // A lost level leaves the index where it was, so Restart plays index 0 again.
    EXPECT_EQ(session->Store().GetString("GameProfile").value_or(""), R"({"levelIndex":0})");
    EXPECT_TRUE(Host::SessionProbe(*session).IsButtonActive(ScreenButton::Start));
}

TEST(GameShell, StoppingDisposesTheWholeGameNewestFirstAndLeavesNoGameObjectBehind) {
    ContentOptions options;
    options.destroyProbes = true;
    options.tutorials = 1;
    auto session = Session({{0, {{10, {0, 0, 0}, {1}}, {1, {4, 0, 0}, {0}}}}}, nullptr, options);
    const std::size_t sceneOnly = 3; // the UI root and the two start-up components' objects
    session->Start();
    // Guards the count after Stop: if Start had built nothing, returning to three objects would
    // prove nothing.
    ASSERT_GT(session->LiveObjectCount(), sceneOnly + 1);
    DestroyProbe::Destroyed().clear();
    session->Stop();
    EXPECT_EQ(session->LiveObjectCount(), sceneOnly);
    // The screens are destroyed last, in the reverse of their order under the UI root. "Spot"
    // appears twice because both cells of this level have connections and so get a view.
    EXPECT_EQ(DestroyProbe::Destroyed(),
              (std::vector<std::string>{"Tutorial0", "Enemy", "Player", "Arrows", "Road", "Spot", "Spot",
                                        "CameraRig", "Biome0", "GameOverScreen", "LevelInfoScreen",
                                        "WinScreen", "StartScreen"}));
}

// Covers both ways to ask for a second game, directly through CreateRoot and through another entry
// component. In both cases the running game must keep its objects and its claim on the single
// root.
TEST(GameRoot, OnlyOneRootAtATimeAndAFreshOneAfterTeardown) {
    auto session = Session(ThreeLevels());
    session->Start();
    const std::size_t live = session->LiveObjectCount();
    auto second =
        Game::Root::CreateRoot(Game::Root::Ctx{.contentProvider = &session->Content(), .uiRoot = nullptr});
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(session->LiveObjectCount(), live) << "nothing was built";

    Engine::GameObject* other = session->Runtime().scene.CreateGameObject("OtherEntry");
    auto* entry = other->AddComponent<Game::EnterPoint>();
    entry->Configure(&session->Content(), nullptr);
    session->Step();
    EXPECT_EQ(entry->GetRoot(), nullptr);
    // The object count is compared after the following step, when the destroyed entry object no
    // longer counts as live.
    Engine::Object::Destroy(other);
    session->Step();
    EXPECT_TRUE(Game::Root::RootExists()) << "the second entry leaves the running game alone";
    EXPECT_EQ(session->LiveObjectCount(), live);

    session->Stop();
    EXPECT_FALSE(Game::Root::RootExists());
    // Stopping the session has released the single root, so the same call that returned null above
    // now succeeds. The content is still usable after Stop, and a null UI root does not prevent
    // the level from being built.
    auto fresh =
        Game::Root::CreateRoot(Game::Root::Ctx{.contentProvider = &session->Content(), .uiRoot = nullptr});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Game::Root::RootExists());
    EXPECT_EQ(CountNamed(*session, "CameraRig"), 1u);
    fresh->Dispose();
    // A second disposal must change nothing; the checks below hold for one call or two.
    fresh->Dispose();
    EXPECT_FALSE(Game::Root::RootExists());
    EXPECT_EQ(CountNamed(*session, "CameraRig"), 0u);
}

// A root cannot be made while the session holds its own, so the first attempt returns null. Once
// the session stops, the test owns the root and has to dispose it itself.
TEST(GameRoot, RecreatingTheRootEntityRebuildsTheGame) {
    auto session = Session(ThreeLevels());
    session->Start();
    auto root =
        Game::Root::CreateRoot(Game::Root::Ctx{.contentProvider = &session->Content(), .uiRoot = nullptr});
    ASSERT_EQ(root, nullptr);
    session->Stop();
    root = Game::Root::CreateRoot(Game::Root::Ctx{.contentProvider = &session->Content(), .uiRoot = nullptr});
    ASSERT_NE(root, nullptr);
    const std::size_t live = session->LiveObjectCount();
    root->RecreateRootEntity();
    // An equal count shows that the old game was removed in full; a leftover object or a part not
    // rebuilt would change it.
    EXPECT_EQ(session->LiveObjectCount(), live);
    EXPECT_EQ(CountNamed(*session, "CameraRig"), 1u);
    root->Dispose();
    EXPECT_EQ(CountNamed(*session, "CameraRig"), 0u);
}

// The game flow alone, with the values the game entity would hand it.
class GameFlow : public testing::Test {
protected:
    // The recorders subscribe before GamePM exists, because it requests a level while it is being
    // built and that first load would otherwise be missed. Fighters and screens are left out of
    // the content since the flow needs level data alone.
    GameFlow()
        : content(BuildContent(ThreeLevels(), ContentOptions{.fighters = false, .screens = false})) {
        handles.push_back(onLoadLevel.SubscribeWithSkip([this](const GameData::LevelInfo* level) {
            events.push_back("load " + std::to_string(LevelNumber(level)));
        }));
        handles.push_back(milestone.SubscribeWithSkip(
            [this](int i) { events.push_back("milestone " + std::to_string(i)); }));
    }
    ~GameFlow() override {
        if (pm)
            pm->Dispose();
    }
    // Runs after a test has set levelIndex, since the first load is chosen from the index found at
    // construction.
    void Build() {
        pm = std::make_shared<Game::GamePM>(Game::GamePM::Ctx{
            .gameState = gameState,
            .levelIndex = levelIndex,
            .levelInfo = levelInfo,
            .onLoadLevel = onLoadLevel,
            .onLevelWin = onWin,
            .onLevelLoss = onLoss,
            .onStartCalled = onStart,
            .onContinueCalled = onContinue,
            .onRestartCalled = onRestart,
            .onInterstitialMilestoneReached = milestone,
            .contentProvider = content.get(),
        });
    }
    // Turns a level pointer into its position by comparing addresses. A pointer that is not in the
    // list, such as null, gives the list's size, which is 3 here and matches no valid level.
    int LevelNumber(const GameData::LevelInfo* level) const {
        const auto& levels = content->Levels();
        return static_cast<int>(std::find(levels.begin(), levels.end(), level) - levels.begin());
    }

    // Declared first so that it outlives the observables, the subscriptions and GamePM, which are
    // destroyed in reverse order.
    Engine::Runtime runtime;
    std::unique_ptr<GameData::ContentProvider> content;
    Engine::ObservableValue<Game::GameState> gameState{Game::GameState::START};
    Engine::ObservableValue<int> levelIndex{0};
    Engine::ObservableValue<const GameData::LevelInfo*> levelInfo{nullptr};
    Vessik::Reactive::ReactiveEvent<const GameData::LevelInfo*> onLoadLevel;
    Vessik::Reactive::ReactiveTrigger onWin, onLoss, onStart, onContinue, onRestart;
    Vessik::Reactive::ReactiveEvent<int> milestone;
    std::vector<std::string> events;
    std::vector<Engine::DisposableHandle> handles;
    std::shared_ptr<Game::GamePM> pm;
};

TEST_F(GameFlow, LevelsCycleByIndexWhileTheIndexKeepsGrowing) {
    levelIndex.SetValue(7);
    Build();
    // 7 mod 3 is 1, so the second level is loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"load 1"}));
    EXPECT_EQ(levelInfo.Value(), content->Levels()[1]);
    EXPECT_EQ(levelIndex.Value(), 7);
}

TEST_F(GameFlow, ContinueCountsOnLoadsThenNotifiesTheMilestoneAndRestartKeepsTheIndex) {
    levelIndex.SetValue(2);
    Build();
    // The win is sent while the phase is still START, and GamePM moves to WIN all the same.
    onWin.Notify();
    EXPECT_EQ(gameState.Value(), Game::GameState::WIN);
    // Removes the "load 2" recorded during Build.
    events.clear();
    onContinue.Notify();
    EXPECT_EQ(levelIndex.Value(), 3);
    EXPECT_EQ(gameState.Value(), Game::GameState::START);
    // The index grows first, from 2 to 3, then Levels[3 mod 3] is loaded, and the milestone
    // reports the new index last.
    EXPECT_EQ(events, (std::vector<std::string>{"load 0", "milestone 3"}));
    onStart.Notify();
    EXPECT_EQ(gameState.Value(), Game::GameState::ACTION);
    onLoss.Notify();
    EXPECT_EQ(gameState.Value(), Game::GameState::GAMEOVER);
    events.clear();
    onRestart.Notify();
    EXPECT_EQ(levelIndex.Value(), 3);
    EXPECT_EQ(gameState.Value(), Game::GameState::START);
    EXPECT_EQ(events, (std::vector<std::string>{"load 0"}))
        << "a restart reloads the level and reaches no milestone";
}

} // namespace
