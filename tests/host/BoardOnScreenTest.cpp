// The bundled boards as a player meets them at the screen shapes of phones, tablets and desktops:
// where `dump` says things are drawn, what a press of PLAY or a tap on an ad reaches, and which way
// the move arrows point.
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerState.h"
#include "game/level/LocationRoadView.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "levels/Solver.h"
#include "support/AllocationCounter.h"
#include "support/DumpLine.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Box = TestSupport::ScreenBox;
using Shown = TestSupport::ShownObject;

// The dumped lines of what is active and on the screen, sorted into hit-point labels, spots and
// the rest (the user interface).
struct Screen {
    // One list per kind, because the checks differ: labels are compared with each other, spots
    // with the screen's edges and with the user interface.
    std::vector<Shown> labels, spots, ui;
};

Screen Read(const std::vector<std::string>& dump) {
    Screen screen;
    for (const Shown& shown : TestSupport::ShownObjects(dump)) {
        // Any owner's label counts, since only the end of the path is compared, while a spot has
        // to match the whole path.
        const bool label = shown.path.ends_with("/HpInfo");
        const bool spot = shown.path == "LocationSpotView";
        const bool ui = shown.path.starts_with("UIRoot") || shown.path.starts_with("Ad");
        // The order decides when two tests hold: a path under UIRoot that ends in /HpInfo is filed
        // as a label. Whatever matches none of the three is dropped.
        if (label || spot || ui)
            (label ? screen.labels : spot ? screen.spots : screen.ui).push_back(shown);
    }
    return screen;
}

std::string Describe(const Shown& s) {
    return Engine::Format("{} ({},{},{},{})", s.path, s.box.x0, s.box.y0, s.box.x1, s.box.y1);
}

// The number is padded to two digits, so 9 gives level09.json and 12 gives level12.json.
fs::path LevelFile(int number) {
    return fs::path(SPOTFIGHT_CONTENT_DIR) / "levels" / Engine::Format("level{:02}.json", number);
}

// Opens one bundled level at the given screen size and starts it, but does not press PLAY: the
// start screen is still up when the caller gets the session. A failed opening returns null and its
// messages are dropped, so each test asserts the result first.
std::unique_ptr<Host::GameSession> Open(int level, int width, int height) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.pack.levelOverrides.push_back(LevelFile(level));
    options.width = width;
    options.height = height;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    if (session)
        session->Start();
    return session;
}

bool Logged(const Host::GameSession& session, const std::string& part) {
    const auto& lines = session.LogLines();
    // Matches a part of a line, so a test can ask whether any spot at all became a target without
    // naming its id.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// What must hold of a board after PLAY: labels clear of one another, spots on the screen and clear
// of every UI element.
void ExpectReadable(const Screen& screen, int width, int height, const std::string& where) {
    // Without labels or spots the loops below would pass with nothing compared, so both lists must
    // hold something first.
    EXPECT_FALSE(screen.labels.empty()) << where;
    EXPECT_FALSE(screen.spots.empty()) << where;
    // The inner loop starts after `i`, so each pair is compared once: three labels give the pairs
    // 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < screen.labels.size(); ++i)
        for (std::size_t j = i + 1; j < screen.labels.size(); ++j)
            EXPECT_FALSE(screen.labels[i].box.Intersects(screen.labels[j].box))
                << where << ": " << Describe(screen.labels[i]) << " over " << Describe(screen.labels[j]);
    for (const Shown& spot : screen.spots) {
        EXPECT_TRUE(spot.box.Inside(width, height)) << where << ": " << Describe(spot);
        for (const Shown& ui : screen.ui)
            EXPECT_FALSE(spot.box.Intersects(ui.box))
                << where << ": " << Describe(spot) << " under " << Describe(ui);
    }
}

struct Shape {
    int width, height;
};
// Three upright shapes and one lying on its side. The first test also swaps width and height of
// each, so 720x1280 is read again as 1280x720.
constexpr Shape kShapes[] = {{720, 1280}, {1080, 2340}, {1536, 2048}, {1280, 720}};
// Levels are numbered from 1, and each number up to this one needs its level file in the content
// directory.
constexpr int kLevels = 12;

TEST(BoardOnScreen, EveryBundledBoardReadsAtEveryShapeAndPlayReachesNoSpot) {
    for (int level = 1; level <= kLevels; ++level) {
        for (const Shape& shape : kShapes) {
            const std::string where = Engine::Format("level {} at {}x{}", level, shape.width, shape.height);
            // A new session for each pair of level and shape, so neither a resize nor a press
            // carries over to the next pair.
            auto session = Open(level, shape.width, shape.height);
            ASSERT_TRUE(session) << where;
            Host::SessionProbe probe(*session);
            std::string error;
            ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << where << ": " << error;
            session->Step(2);
            // The PLAY button may lie over a spot. If the press also went through to the board, a
            // target line would be in the log or the fighter would have left its waiting state.
            EXPECT_FALSE(Logged(*session, "was set as a target")) << where;
            EXPECT_EQ(session->Player(), Game::PlayerState::WAITING) << where;
            ExpectReadable(Read(probe.Dump()), shape.width, shape.height, where);

            // Turned on its side, the screen frames the board anew.
            session->Driver().OnResize({shape.height, shape.width});
            // One frame runs between the resize and the dump, so that the dump shows the board as
            // framed for the new size.
            session->Step(1);
            ExpectReadable(Read(probe.Dump()), shape.height, shape.width, where + ", turned");
        }
    }
}

// A release that the UI takes adds no allocation to a steady frame.
TEST(BoardOnScreen, AReleaseOnTheUiCostsNoMoreThanAPlainFrame) {
    auto session = Open(9, 720, 1280);
    ASSERT_TRUE(session);
    Host::SessionProbe probe(*session);
    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    // The waiting lets the start of play pass, so that the frames counted below are steady ones.
    session->Wait(2.0);
    const Engine::ScreenRect free = session->Runtime().ui.FreeArea({720.0f, 1280.0f});
    // Counts the allocations of 30 frames, with or without a release fed before each. Both runs
    // step the same number of frames, so a difference in the count comes from the releases.
    const auto framesCost = [&](bool release) {
        AllocationCounter::Scope scope;
        for (int i = 0; i < 30; ++i) {
            // Half of `free.y` is a height above the free area: if that area began at y = 200, the
            // release would land at y = 100, in the middle of the screen's width.
            if (release) // above the free area lies the caption
                session->Runtime().input.FeedUp({360.0f, free.y * 0.5f});
            session->Step(1);
        }
        return scope.Count();
    };
    const std::size_t plain = framesCost(false);
    EXPECT_EQ(framesCost(true), plain);
    // Equal counts would mean little if the releases had reached the board, so the log must show
    // that no spot took one.
    EXPECT_FALSE(Logged(*session, "was set as a target"));
}

TEST(BoardOnScreen, PlayOverTheBottomRowOfLevelNineLeavesTheBoardToTheNextTap) {
    auto session = Open(9, 720, 1280);
    ASSERT_TRUE(session);
    Host::SessionProbe probe(*session);
    const auto* play = probe.FindButton(Host::ScreenButton::Start);
    ASSERT_NE(play, nullptr);
    // The rectangle is taken before the press, while the start screen is still up.
    const Engine::ScreenRect button =
        play->GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
    const auto spot1 = probe.SpotScreenPoint(1);
    ASSERT_TRUE(spot1);
    // A precondition of the test: the button and spot 1 have to share a row on the screen. Only
    // the height is compared, so the button's own centre supplies x.
    ASSERT_TRUE(button.Contains(glm::vec2(button.Center().x, spot1->y)))
        << "the button lies over the row of spot 1, so a press there would reach the board";

    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    // A press that leaked to the board would have five frames to name a target before the log is
    // read.
    session->Step(5);
    EXPECT_FALSE(Logged(*session, "was set as a target"));
    // The board is untouched: the move the level needs first is still open.
    ASSERT_TRUE(probe.TapSpot(4, error)) << error;
    // The id in the line matters: it shows that spot 4 answered the second tap, and not a spot
    // under the button.
    EXPECT_TRUE(Logged(*session, "Location spot with id 4 was set as a target"));
}

// The start screen's dimmed backdrop and its texts take no taps: the board behind them plays.
TEST(BoardOnScreen, TheBoardBehindTheStartScreenTakesTapsWhereNoElementCovers) {
    auto session = Open(1, 720, 1280);
    ASSERT_TRUE(session);
    Host::SessionProbe probe(*session);
    ASSERT_TRUE(probe.IsButtonActive(Host::ScreenButton::Start));
    const auto spot1 = probe.SpotScreenPoint(1);
    ASSERT_TRUE(spot1);
    // A null target means that no UI element claims this point, although the start screen is
    // showing. Without this the tap below could not tell a board that plays from one that is
    // covered.
    ASSERT_EQ(session->Runtime().ui.TargetAt(*spot1), nullptr)
        << "spot 1 lies clear of the start screen's button";
    std::string error;
    ASSERT_TRUE(probe.TapSpot(1, error)) << error;
    EXPECT_TRUE(Logged(*session, "Location spot with id 1 was set as a target"));
}

TEST(BoardOnScreen, TheInterstitialTakesEveryTapUntilItCloses) {
    auto session = Open(1, 720, 1280);
    ASSERT_TRUE(session);
    Host::SessionProbe probe(*session);
    Engine::LocalAdMediationService& ads = session->Ads();
    // The test relies on the ad staying up through the waits and taps below, until its own close
    // button is tapped.
    session->Ads().SetAutoCloseSeconds(0.0);
    int clicks = 0;
    const auto counting = ads.Events().interstitialClicked.Subscribe([&clicks] { ++clicks; });
    ads.LoadInterstitial();
    // The ad has to be loaded before it can be shown, so time passes here and readiness is
    // asserted before the call to show it.
    session->Wait(1.2);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    session->Wait(0.2);
    ASSERT_NE(ads.Overlay(), nullptr);

    std::string error;
    // Press refuses a covered button and says why. TapSpot below still returns true with the ad in
    // the way: its result tells that the tap was made, not that the board took it.
    EXPECT_FALSE(probe.Press(Host::ScreenButton::Start, error));
    EXPECT_EQ(error, "the start button is covered");
    ASSERT_TRUE(probe.TapSpot(1, error)) << error;
    session->Step(2);
    // The one click comes from the tap aimed at spot 1; the refused press of the start button
    // added none.
    EXPECT_EQ(clicks, 1) << "a tap on the ad is a click on it";
    EXPECT_NE(ads.Overlay(), nullptr) << "and does not close it";
    EXPECT_FALSE(Logged(*session, "was set as a target"));
    EXPECT_TRUE(probe.IsButtonActive(Host::ScreenButton::Start)) << "the start screen had no press";

    // Found by object name in the live scene, and looked up only while the ad is up. It stays null
    // if no such object exists, which the assertion after the walk catches.
    const Engine::Button* close = nullptr;
    session->Runtime().scene.ForEachLiveObject([&close](Engine::GameObject& object) {
        if (object.Name() == "Close")
            close = object.GetComponent<Engine::Button>();
    });
    ASSERT_NE(close, nullptr);
    probe.TapPoint(close->GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center());
    session->Step(2);
    EXPECT_EQ(ads.Overlay(), nullptr);
    // The log has not been cleared since the session began, so this covers the tap on the ad as
    // well as the one on its close button.
    EXPECT_FALSE(Logged(*session, "was set as a target")) << "the close button's tap stays the ad's";
    // The same press that was refused under the ad now works, so the ad was all that held the
    // start button back.
    EXPECT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
}

// The spots the board's arrows point to from `from`; each arrow must stand on a road from there and
// point away from it.
std::vector<int> ArrowTargets(const Host::GameSession& session, const GameData::LocationSpotInfo& from,
                              const std::string& where) {
    // Gathers the target ids by geometry alone: each set of arrows is matched to the spot whose
    // midpoint with `from` it stands on, without asking the road which spots it joins.
    std::vector<int> shown;
    const auto& spots = session.CurrentLevel().locationSpots;
    session.Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        const auto* road = object.GetComponent<Game::LocationRoadView>();
        if (road == nullptr || road->Arrows() == nullptr)
            return;
        const Engine::Transform& arrows = road->Arrows()->GetTransform();
        // Stays false when the arrows match no midpoint, which means that they stand on a road
        // between two other spots.
        bool placed = false;
        for (const auto& to : spots) {
            // Arrows belong to a spot when they stand halfway to it: from (0,0,0) to (4,0,0) they
            // must be within 0.001 of (2,0,0). The length test skips `from` itself, whose zero
            // vector could not be normalized below.
            const glm::vec3 way = to->position - from.position;
            if (glm::length(way) < 1e-3f ||
                glm::distance(arrows.Position(), from.position + way * 0.5f) > 1e-3f)
                continue;
            placed = true;
            // Both vectors have length one, so the dot product is 1 for the same direction and -1
            // for the opposite; 0.999 allows about 2.5 degrees.
            EXPECT_GT(glm::dot(arrows.Forward(), glm::normalize(way)), 0.999f)
                << where << ": the arrows toward spot " << to->id << " point the other way";
            shown.push_back(to->id);
        }
        EXPECT_TRUE(placed) << where << ": arrows on a road that does not leave the fighter's spot";
    });
    // The walk's order carries no meaning, and the caller compares with a sorted list. Doubles are
    // kept, so two sets of arrows to one spot fail that comparison.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Runs frames until the fighter has left its waiting state and come back to it.
void PlayOutTheMove(Host::GameSession& session) {
    // The fighter may still be waiting in the first frames after the tap. Without this flag the
    // loop could return before the move had begun.
    bool left = false;
    // At most 1200 frames, so a fighter that does not come back cannot hang the test. Reaching the
    // limit only returns; the arrow check that follows then judges the board.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        session.Step(1);
        left = left || session.Player() != Game::PlayerState::WAITING;
        if (left && session.Player() == Game::PlayerState::WAITING)
            return;
    }
}

// Along each bundled level's winning order, the arrows at the start and after every won fight run
// exactly along the moves the rules accept from the fighter's spot: roads that spot lists, toward
// an unvisited spot.
TEST(BoardOnScreen, ArrowsPointAlongTheMovesTheRulesAccept) {
    for (int level = 1; level <= kLevels; ++level) {
        auto session = Open(level, 720, 1280);
        ASSERT_TRUE(session);
        Host::SessionProbe probe(*session);
        const GameData::LevelInfo& info = session->CurrentLevel();
        const auto& spots = info.locationSpots;
        // The order is worked out from the level's data, apart from the running game, and the test
        // then plays it spot by spot. It needs a winnable level, as there is no winning order to
        // follow otherwise.
        const Levels::SolveResult solved = Levels::Solve(info);
        ASSERT_EQ(solved.verdict, Levels::Verdict::Winnable) << "level " << level;
        // Indexed by spot id, as is `spots` below, so this relies on each id being the spot's
        // position in the list.
        std::vector<bool> visited(spots.size(), false);
        int at = info.spawnSpot.id;
        visited[static_cast<std::size_t>(at)] = true;
        std::string error;
        ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
        // The loop has no condition because the arrows are checked once more than there are
        // fights: an order of 3 spots gives 4 checks, the last after the final win.
        for (std::size_t step = 0;; ++step) {
            const auto& from = *spots[static_cast<std::size_t>(at)];
            const std::string where = Engine::Format("level {} at spot {}", level, at);
            // The expected targets by the rules. If the spot lists 1, 2 and 3, all with enemies,
            // and 2 has been visited, this becomes 1 and 3.
            std::vector<int> open;
            for (int id : from.connectedSpotsIds)
                if (id != at && !visited[static_cast<std::size_t>(id)] && info.IsEnemySpotAt(id))
                    open.push_back(id);
            std::sort(open.begin(), open.end());
            EXPECT_EQ(ArrowTargets(*session, from, where), open) << where;
            // Leaves before `order[step]` would read past the end.
            if (step == solved.order.size())
                break;
            at = solved.order[step];
            // Marked before the next pass, so the spot just won is not expected as a target again.
            visited[static_cast<std::size_t>(at)] = true;
            ASSERT_TRUE(probe.TapSpot(at, error)) << error;
            PlayOutTheMove(*session);
        }
    }
}

} // namespace
