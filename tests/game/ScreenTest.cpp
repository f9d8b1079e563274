/*
 * Drives the four UI screens of one MainScreenEntity through a shared game phase and level index,
 * then checks what their live copies show. The tests set the starting phase or index first where
 * it matters, call Build to create the screens and find their copies in the scene, and then change
 * the values or click buttons. Clicks come back through three triggers that the fixture counts.
 * Most phase changes take effect inside SetValue, while the win screen needs one further frame, so
 * some tests step the engine and others deliberately do not.
 */
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/reactive/ReactiveTrigger.h"
#include "game/GameState.h"
#include "game/support/FighterFixtures.h"
#include "game/ui/MainScreenEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace FighterFixtures;
using Game::GameState;

class ScreenTest : public ::testing::Test {
protected:
    // The background is made before any screen, so the drawing order test can check that the
    // screens land after an existing child.
    void SetUp() override {
        content = MakeContent();
        Engine::GameObject* canvas = rt.scene.CreateGameObject("UIRoot");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::RectTransform>();
        uiRoot = &canvas->GetTransform();
        background = rt.scene.CreateGameObject("Background", uiRoot);
    }
    // A test that never reaches Build leaves screens null. The disposal test has already disposed
    // the entity by now, so Dispose has to accept a second call.
    void TearDown() override {
        if (screens)
            screens->Dispose();
    }

    // Stays void because ASSERT_EQ returns from the enclosing function without a value. Values set
    // before this call are what the screens see at creation.
    void Build() {
        screens = std::make_shared<Game::MainScreenEntity>(Game::MainScreenEntity::Ctx{
            .onStartCalled = onStartCalled,
            .onContinueCalled = onContinueCalled,
            .onRestartCalled = onRestartCalled,
            .gameState = gameState,
            .levelIndex = levelIndex,
            .uiRoot = uiRoot,
            .templatesProvider = content.get(),
            .gameSettings = &content->Settings().GameSettings(),
        });
        // This order fills copies[0] to copies[3] and has to match the enum below, which the tests
        // use as indexes.
        for (auto* name : {"StartScreen", "WinScreen", "LevelInfoScreen", "GameOverScreen"}) {
            auto live = FindLive(rt, name);
            ASSERT_EQ(live.size(), 1u) << name;
            copies.push_back(live[0]);
        }
        counters.push_back(onStartCalled.Subscribe([this] { ++starts; }));
        counters.push_back(onContinueCalled.Subscribe([this] { ++continues; }));
        counters.push_back(onRestartCalled.Subscribe([this] { ++restarts; }));
    }
    // The screen's content is shown.
    bool Visible(int screen) const { return Child(*copies[screen], "Content")->ActiveSelf(); }
    // Valid for Start, Win and GameOver; the child and its component are dereferenced without a
    // check.
    Engine::Button& ButtonOf(int screen) const {
        return *Child(*copies[screen], "PlayButton")->GetComponent<Engine::Button>();
    }
    std::string Caption() const { return Child(*copies[2], "LevelText")->GetComponent<Engine::Text>()->text; }
    // Sets the phase inside a frame, as the game does (from a timer or an event of that frame).
    void SetPhaseInFrame(GameState state) {
        // The timer is already due, so it fires within the single step below. The handle stays in
        // scope until that step is over.
        auto timer = Engine::Observable::Timer(0.0, [this, state] { gameState.SetValue(state); });
        rt.Step(kFrame);
    }

    // The trailing underscore keeps the enumerator apart from the method Caption().
    enum { Start = 0, Win = 1, Caption_ = 2, GameOver = 3 };

    // Declared first and therefore destroyed last: the handles, the screens and the content all go
    // while the engine still exists.
    Engine::Runtime rt;
    Engine::LogCapture log;
    std::unique_ptr<GameData::ContentProvider> content;
    Engine::Transform* uiRoot = nullptr;
    Engine::GameObject* background = nullptr;
    Vessik::Reactive::ReactiveTrigger onStartCalled;
    Vessik::Reactive::ReactiveTrigger onContinueCalled;
    Vessik::Reactive::ReactiveTrigger onRestartCalled;
    Engine::ObservableValue<GameState> gameState{GameState::START};
    Engine::ObservableValue<int> levelIndex{0};
    std::shared_ptr<Game::MainScreenEntity> screens;
    std::vector<Engine::GameObject*> copies;
    std::vector<Engine::DisposableHandle> counters;
    int starts = 0;
    int continues = 0;
    int restarts = 0;
};

TEST_F(ScreenTest, AtCreationOnlyTheStartScreenAndTheCaptionShow) {
    Build();
    EXPECT_TRUE(Visible(Start));
    EXPECT_FALSE(Visible(Win));
    EXPECT_FALSE(Visible(GameOver));
    EXPECT_TRUE(copies[Caption_]->ActiveSelf());
    // The caption is one-based: index 0 reads as level 1.
    EXPECT_EQ(Caption(), "LEVEL 1");
}

TEST_F(ScreenTest, ScreensAreTheLastChildrenInDrawingOrder) {
    Build();
    // Five children are the background plus the four screens.
    ASSERT_EQ(uiRoot->ChildCount(), 5u);
    EXPECT_EQ(uiRoot->GetChild(0), &background->GetTransform());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(uiRoot->GetChild(i + 1), &copies[i]->GetTransform()) << copies[i]->Name();
}

TEST_F(ScreenTest, StartButtonStartsAndActionHidesTheStartScreenAtOnce) {
    Build();
    ButtonOf(Start).Click();
    EXPECT_EQ(starts, 1);
    // The counters never go down, so a zero sum proves that both are zero.
    EXPECT_EQ(continues + restarts, 0);
    gameState.SetValue(GameState::ACTION);
    // No frame is stepped after SetValue, so the hiding has to happen during the call itself.
    EXPECT_FALSE(Visible(Start));
    EXPECT_FALSE(Visible(Win));
    EXPECT_FALSE(Visible(GameOver));
}

TEST_F(ScreenTest, TheWinScreenShowsOneFrameAfterWin) {
    // Starting in ACTION makes the later WIN a real change of phase rather than the state at
    // creation.
    gameState.SetValue(GameState::ACTION);
    Build();
    SetPhaseInFrame(GameState::WIN);
    EXPECT_FALSE(Visible(Win)); // the WIN frame
    rt.Step(kFrame);
    EXPECT_TRUE(Visible(Win)); // the next one
    ButtonOf(Win).Click();
    EXPECT_EQ(continues, 1);
    // Continue: the index grows and START comes; the win screen hides at once, the start screen shows.
    levelIndex.SetValue(1);
    gameState.SetValue(GameState::START);
    EXPECT_FALSE(Visible(Win));
    EXPECT_TRUE(Visible(Start));
    EXPECT_EQ(Caption(), "LEVEL 2");
}

TEST_F(ScreenTest, GameOverShowsAtOnceAndItsButtonRestarts) {
    gameState.SetValue(GameState::ACTION);
    Build();
    gameState.SetValue(GameState::GAMEOVER);
    EXPECT_TRUE(Visible(GameOver));
    EXPECT_FALSE(Visible(Win));
    ButtonOf(GameOver).Click();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(starts + continues, 0);
    gameState.SetValue(GameState::START);
    EXPECT_FALSE(Visible(GameOver));
    EXPECT_TRUE(Visible(Start));
}

TEST_F(ScreenTest, TheCaptionCountsRunningLevelsInEveryPhase) {
    levelIndex.SetValue(12);
    Build();
    EXPECT_EQ(Caption(), "LEVEL 13");
    for (GameState state : {GameState::ACTION, GameState::WIN, GameState::GAMEOVER, GameState::START}) {
        SetPhaseInFrame(state);
        // The second frame lets the delayed win screen appear, so the caption is also checked
        // beside it.
        rt.Step(kFrame);
        EXPECT_TRUE(copies[Caption_]->ActiveSelf()) << EnumName(state);
        EXPECT_EQ(Caption(), "LEVEL 13");
    }
}

TEST_F(ScreenTest, ButtonsGetOneListenerEach) {
    Build();
    for (int screen : {Start, Win, GameOver})
        EXPECT_EQ(ButtonOf(screen).ListenerCount(), 1u) << screen;
}

TEST_F(ScreenTest, DisposalDestroysEveryScreenCopy) {
    Build();
    screens->Dispose();
    for (auto* name : {"StartScreen", "WinScreen", "LevelInfoScreen", "GameOverScreen"})
        EXPECT_TRUE(FindLive(rt, name).empty()) << name;
    EXPECT_EQ(uiRoot->ChildCount(), 1u); // only the background is left
    rt.Step(kFrame);
    // No expectation follows. The values change and a frame runs after disposal to show that a
    // leftover subscription or a delayed win screen does not touch the destroyed copies.
    gameState.SetValue(GameState::WIN);
    levelIndex.SetValue(4);
    rt.Step(kFrame);
}

} // namespace
