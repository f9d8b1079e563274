// What a player is told after a tap and at a level's end, played headless through the real frame
// loop: the spot answers a refused tap and a tap on the busy fighter each in its own way, the defeat
// screen words a dead end apart from a lost fight, and the board holds still when the hint goes.
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/GameState.h"
#include "game/level/LocationSpotView.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/DumpLine.h"
#include "support/EndingBoards.h"
#include "support/TempPath.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An empty path plays the pack's own levels. If opening fails the result is null and the errors
// are dropped, so callers assert on the pointer before using it.
std::unique_ptr<Host::GameSession> Open(const fs::path& level, glm::ivec2 size) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    if (!level.empty())
        options.pack.levelOverrides.push_back(level);
    options.width = size.x;
    options.height = size.y;
    std::vector<std::string> errors;
    auto session = Host::GameSession::Open(options, errors);
    if (session)
        session->Start();
    return session;
}

// The answer the view of the spot at this place shows now.
std::optional<Game::TapAnswer> AnswerAt(const Host::GameSession& session, const glm::vec3& position) {
    std::optional<Game::TapAnswer> answer;
    session.Runtime().scene.ForEachLiveObject([&](Engine::GameObject& object) {
        const auto* view = object.GetComponent<Game::LocationSpotView>();
        // Views are matched by place, with a small tolerance for float error. A place without a
        // view and a view without an answer both give nullopt, so a check for nullopt means
        // something where the same spot is known to have a view.
        if (view != nullptr && glm::distance(object.GetTransform().Position(), position) < 1e-3f)
            answer = view->ShownAnswer();
    });
    return answer;
}

TEST(TapAnswer, ARefusedTapAndATapOnTheBusyFighterShowApartOnTheirSpots) {
    auto session = Open({}, {720, 1280});
    ASSERT_TRUE(session);
    Host::SessionProbe probe(*session);
    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    const auto& spots = session->CurrentLevel().locationSpots;
    // Level 1: spot 2 lies beyond spot 1, out of the first move's reach.
    ASSERT_TRUE(probe.TapSpot(2, error)) << error;
    EXPECT_EQ(AnswerAt(*session, spots[2]->position), Game::TapAnswer::Refused);
    // Runs just past the time a cue is shown. The check before it found an answer at this same
    // place, so the nullopt after it does mean the answer has faded.
    session->Wait(Game::LocationSpotView::CueSeconds + 0.1);
    EXPECT_EQ(AnswerAt(*session, spots[2]->position), std::nullopt) << "the answer fades";
    ASSERT_TRUE(probe.TapSpot(1, error)) << error;
    EXPECT_EQ(AnswerAt(*session, spots[1]->position), std::nullopt) << "a taken tap needs no answer";
    // Spot 2 again, right after the accepted tap: the fighter being on its way is what turns
    // Refused into Busy.
    ASSERT_TRUE(probe.TapSpot(2, error)) << error;
    EXPECT_EQ(AnswerAt(*session, spots[2]->position), Game::TapAnswer::Busy);
}

TEST(TapAnswer, TheDefeatScreenSaysWhetherAFightWasLostOrTheRoadRanOut) {
    struct Case {
        const char* board;
        const char* title;
        const char* words;
    };
    // The dump writes a text in quotes with its line break as a backslash and an n. The expected
    // words therefore hold a doubled backslash and are wrapped in quotes further down.
    for (const Case& c : {Case{TestSupport::kLostFightBoard, "DEFEATED", "Pick a weaker enemy first."},
                          Case{TestSupport::kDeadEndBoard, "DEAD END",
                               "You won every fight you took,\\nbut no road leads on from here."}}) {
        const fs::path level =
            TestSupport::WriteBoard(TestSupport::TempPath("spotfight-tap-answer.json"), c.board);
        auto session = Open(level, {720, 1280});
        // The board has been read once the session is open, so the file can go before the first
        // assertion that might end the pass.
        fs::remove(level);
        ASSERT_TRUE(session);
        ASSERT_TRUE(TestSupport::PlayTheFirstMoveToTheEnd(*session)) << c.title;
        Host::SessionProbe probe(*session);
        std::vector<std::string> shown;
        // Keeps the active objects below the defeat screen that carry a text. The text lies
        // between " text=", which is 6 characters long, and " screen=".
        for (const std::string& line : probe.Dump())
            if (line.starts_with("scene: UIRoot/GameOverScreenUIView/") &&
                line.find(" active=1 ") != std::string::npos && line.find(" text=") != std::string::npos)
                shown.push_back(
                    line.substr(line.find(" text=") + 6, line.find(" screen=") - line.find(" text=") - 6));
        // Comparing the whole list also rules out a further text on the screen, such as the words
        // of the other ending.
        EXPECT_EQ(shown, (std::vector<std::string>{Engine::Format("\"{}\"", c.title),
                                                   Engine::Format("\"{}\"", c.words), "\"RESTART\""}));
    }
}

// The largest move of any spot's box between two frames, from the first tap to a second later.
int LargestStep(Host::GameSession& session) {
    Host::SessionProbe probe(session);
    // The boxes come in the order of the dump, and the loop below pairs them by index from one
    // frame to the next.
    const auto boxes = [&probe] {
        std::vector<TestSupport::ScreenBox> spots;
        for (const auto& shown : TestSupport::ShownObjects(probe.Dump()))
            if (shown.path == "LocationSpotView")
                spots.push_back(shown.box);
        return spots;
    };
    // Taken before the tap, so a jump made by the tap itself counts in the first comparison.
    std::vector<TestSupport::ScreenBox> last = boxes();
    std::string error;
    EXPECT_TRUE(probe.TapSpot(1, error)) << error;
    int largest = 0;
    // Compares before it steps, for 60 frames or one second. The four edges count apart: if x0
    // goes from 100 to 104 and y1 from 200 to 193, the step is 7.
    for (int frame = 0; frame < 60; ++frame) {
        const std::vector<TestSupport::ScreenBox> now = boxes();
        EXPECT_EQ(now.size(), last.size());
        for (std::size_t i = 0; i < std::min(now.size(), last.size()); ++i)
            largest = std::max({largest, std::abs(now[i].x0 - last[i].x0), std::abs(now[i].y0 - last[i].y0),
                                std::abs(now[i].x1 - last[i].x1), std::abs(now[i].y1 - last[i].y1)});
        last = now;
        session.Step(1);
    }
    return largest;
}

TEST(TapAnswer, TheBoardHoldsStillWhenTheHintGoesAndARefusedTapKeepsTheHint) {
    // One upright and one wide window, since the layout of board and hint may depend on the shape.
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1280, 720)}) {
        const std::string where = Engine::Format("{}x{}", size.x, size.y);
        auto session = Open({}, size);
        ASSERT_TRUE(session) << where;
        Host::SessionProbe probe(*session);
        std::string error;
        ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
        session->Step(2);
        const auto hintShown = [&probe] {
            const auto lines = probe.Dump();
            return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                // The space after "Hint" ends the path there, so a child of the hint or a longer
                // name does not match.
                return line.starts_with("scene: UIRoot/Tutorial1/Panel/Hint ") &&
                       line.find(" active=1 ") != std::string::npos;
            });
        };
        ASSERT_TRUE(hintShown()) << where;
        // Comes before the accepted tap, while the fighter is still at rest, so this tap is
        // refused rather than busy.
        ASSERT_TRUE(probe.TapSpot(2, error)) << error;
        EXPECT_TRUE(hintShown()) << where << ": a refused tap hid the hint";
        // LargestStep makes the accepted tap on spot 1 itself. The check below for the hidden hint
        // depends on that and has to stay after this line.
        EXPECT_LE(LargestStep(*session), 10) << where;
        EXPECT_FALSE(hintShown()) << where << ": the tap that set the fighter off left the hint";
    }
}

} // namespace
