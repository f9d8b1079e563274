// Plays the first level in a real window under Xvfb with real mouse clicks (xdotool), as a person would.
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Environment for the game under the sanitizers, or nothing.
std::string SanitizerEnvironment() {
    std::string sanitizer;
#if defined(__SANITIZE_ADDRESS__)
    // The GL, GLX and D-Bus libraries SDL loads are unloaded before LeakSanitizer looks, which leaves their
    // own leaks without a module to match: preloaded, they stay, and the driver suppressions apply.
    sanitizer = Engine::Format("LSAN_OPTIONS=suppressions={}/tests/render/lsan.supp "
                               "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 "
                               "LD_PRELOAD='/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so libGLX_mesa.so.0 "
                               "libdbus-1.so.3' ",
                               SPOTFIGHT_SOURCE_DIR);
#endif
    return sanitizer;
}

// The start of a script that runs a virtual screen of this size and exports its DISPLAY; $2 is the
// folder the run writes into. The server picks a free display itself (-displayfd) and says which once
// it takes connections: a display number chosen beforehand can be taken by another server starting at
// the same moment, and the game would then find no display and play headless.
std::string StartXvfb(int width, int height) {
    return Engine::Format(
        "set -u\n"
        "Xvfb -displayfd 3 -screen 0 {}x{}x24 -nolisten tcp 3>\"$2/display.txt\" 2>\"$2/xvfb.txt\" &\n"
        "xvfb=$!\n"
        "trap 'kill ${{pid:-}} ${{wm:-}} $xvfb 2>/dev/null' EXIT\n"
        "trap 'exit 124' TERM\n"
        "for i in $(seq 100); do [ -s \"$2/display.txt\" ] && break; sleep 0.1; done\n"
        "[ -s \"$2/display.txt\" ] || {{ echo 'Xvfb never took connections'; cat \"$2/xvfb.txt\"; exit 5; "
        "}}\n"
        "export DISPLAY=:$(cat \"$2/display.txt\")\n"
        "xdotool getdisplaygeometry >/dev/null || {{ echo \"no answer from $DISPLAY\"; exit 6; }}\n",
        width, height);
}

// Runs the folder's play.sh with the game; a display that cannot be used (the server never came up,
// or the game could not connect and played headless) says nothing about the game: that attempt is
// shown and made once more on a new server.
int RunScript(const fs::path& dir) {
    const std::string command =
        Engine::Format("timeout 60 sh {} {} {} > {} 2>&1", (dir / "play.sh").string(), SPOTFIGHT_EXECUTABLE,
                       dir.string(), (dir / "run.txt").string());
    int status = std::system(command.c_str());
    const auto displayUnusable = [&] {
        const bool exited = WIFEXITED(status);
        const int code = exited ? WEXITSTATUS(status) : -1;
        return code == 5 || code == 6 ||
               ReadFile(dir / "stderr.txt").find("no display for a window") != std::string::npos;
    };
    if (status != 0 && displayUnusable()) {
        std::cerr << "The display was unusable; once more on a new server. First attempt:\n"
                  << ReadFile(dir / "run.txt") << ReadFile(dir / "stderr.txt");
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "play.sh")
                fs::remove_all(entry.path());
        status = std::system(command.c_str());
    }
    return status;
}

TEST(RenderWindowUnderXvfb, MouseClicksOnTheSpotsWinTheFirstLevel) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, xdotool)";

    // Where a player clicks: the same game headless, at the same size, tells the screen points.
    constexpr int kWidth = 360, kHeight = 640;
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.width = kWidth;
    options.height = kHeight;
    options.keepLog = false;
    // As the window plays: no stand-in banner takes a band off the board.
    options.adMode = Engine::AdMode::NoFill;
    std::vector<std::string> errors;
    auto game = Host::GameSession::Open(options, errors);
    ASSERT_TRUE(game);
    game->Start();
    const auto* start = Host::SessionProbe(*game).FindButton(Host::ScreenButton::Start);
    ASSERT_NE(start, nullptr);
    const glm::vec2 startPoint =
        start->GetGameObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
    const auto spot1 = Host::SessionProbe(*game).SpotScreenPoint(1);
    const auto spot2 = Host::SessionProbe(*game).SpotScreenPoint(2);
    ASSERT_TRUE(spot1 && spot2);
    game.reset();

    const fs::path dir = TestSupport::TempPath("spotfight-render-xvfb");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto click = [](glm::vec2 p) {
        return Engine::Format("xdotool mousemove --window \"$wid\" {} {} click 1", std::lround(p.x),
                              std::lround(p.y));
    };
    const std::string sanitizer = SanitizerEnvironment();
    std::ofstream script(dir / "play.sh");
    script << StartXvfb(kWidth, kHeight) << sanitizer << "\"$1\" play --size " << kWidth << "x" << kHeight
           << " --save \"$2/save.db\" --log \"$2/log.txt\" "
           << "--analytics \"$2/analytics.jsonl\" --screenshot \"$2/last.png\" 2>\"$2/stderr.txt\" &\n"
           << "pid=$!\n"
           << "wid=\n"
           << "for i in $(seq 100); do wid=$(xdotool search --name '^Spotfight$' 2>/dev/null | head -n 1); "
              "[ -n \"$wid\" ] && break; sleep 0.1; done\n"
           << "[ -n \"$wid\" ] || { kill $pid; echo 'no window'; exit 3; }\n"
           // Waits (up to 30 s) until the log holds a line a number of times: the game runs on the wall
           // clock, and a loaded machine draws slowly, so fixed pauses would race it.
           << "seen() { c=$(grep -c -F \"$1\" \"$2/log.txt\" 2>/dev/null); [ \"${c:-0}\" -ge \"$3\" ]; }\n"
           << "await() { for i in $(seq 300); do seen \"$1\" \"$3\" \"$2\" && return 0; sleep 0.1; done; "
              "kill $pid; echo \"never logged: $1\"; exit 4; }\n"
           << "await 'Player Waiting State is ON' 1 \"$2\"\n"
           << "sleep 0.5\n"
           << click(startPoint) << "\n"
           << "for i in $(seq 300); do grep -q level_start \"$2/analytics.jsonl\" 2>/dev/null && break; "
              "sleep 0.1; done\n"
           << "sleep 0.5\n"
           << click(*spot1) << "\n"
           << "await 'Player Waiting State is ON' 2 \"$2\"\n"
           << click(*spot2) << "\n"
           << "await 'OnFightEnd' 2 \"$2\"\n"
           << "sleep 0.5\n"
           << "kill -TERM $pid\nwait $pid\n";
    script.close();

    const int status = RunScript(dir);
    const std::string log = ReadFile(dir / "log.txt");
    ASSERT_EQ(status, 0) << ReadFile(dir / "run.txt") << ReadFile(dir / "stderr.txt") << log;
    EXPECT_NE(log.find("info: Location spot with id 1 was set as a target"), std::string::npos) << log;
    EXPECT_NE(log.find("info: Location spot with id 2 was set as a target"), std::string::npos) << log;
    EXPECT_EQ(CountOf(log, "info: Player wins wight"), 2u) << log;
    EXPECT_NE(ReadFile(dir / "analytics.jsonl").find("level_complete"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    fs::remove_all(dir);
}

// A player's first window on a laptop's screen, with a window manager that frames it: the default size
// is taller than the screen, so the window shrinks to fit, title bar included, and it shows no
// stand-in ads unless asked.
TEST(RenderWindowUnderXvfb, TheFirstWindowFitsA1366x768ScreenWithItsFrameAndShowsNoBanner) {
    for (const char* tool : {"Xvfb", "xdotool", "openbox", "xwininfo", "xprop"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, xdotool, openbox, x11-utils)";
    constexpr int kWidth = 1366, kHeight = 768;
    const fs::path dir = TestSupport::TempPath("spotfight-window-fit");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream script(dir / "play.sh");
    script << StartXvfb(kWidth, kHeight) << "openbox >/dev/null 2>&1 &\nwm=$!\n"
           << "for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window "
              "&& break; sleep 0.1; done\n"
           << SanitizerEnvironment() << "\"$1\" play --save \"$2/save.db\" --log \"$2/log.txt\" "
           << "2>\"$2/stderr.txt\" &\n"
           << "pid=$!\nwid=\n"
           << "for i in $(seq 100); do wid=$(xdotool search --name '^Spotfight$' 2>/dev/null | head -n 1); "
              "[ -n \"$wid\" ] && break; sleep 0.1; done\n"
           << "[ -n \"$wid\" ] || { kill $pid; echo 'no window'; exit 3; }\n"
           // The banner is asked for once the game runs and answered a moment of game time later;
           // a busy machine may take a while to get there.
           << "for i in $(seq 600); do grep -q 'banner ad load failed' \"$2/log.txt\" 2>/dev/null && "
              "break; sleep 0.1; done\n"
           // The game fits the window again once the window manager has framed it: measured once
           // two looks half a second apart agree.
           << "last=; for i in $(seq 40); do g=$(xwininfo -id $wid); [ \"$g\" = \"$last\" ] && break; "
              "last=$g; sleep 0.5; done\n"
           << "xwininfo -id $wid > \"$2/geometry.txt\"\n"
           << "xprop -id $wid _NET_FRAME_EXTENTS > \"$2/frame.txt\"\n"
           << "kill -TERM $pid\nwait $pid\n";
    script.close();

    const int status = RunScript(dir);
    const std::string log = ReadFile(dir / "log.txt");
    ASSERT_EQ(status, 0) << ReadFile(dir / "run.txt") << ReadFile(dir / "stderr.txt") << log;
    const std::string geometry = ReadFile(dir / "geometry.txt");
    const auto field = [&geometry](const std::string& name) {
        const auto at = geometry.find(name + ":");
        return at == std::string::npos ? -100000 : std::stoi(geometry.substr(at + name.size() + 1));
    };
    const int x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const int width = field("Width"), height = field("Height");
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string frame = ReadFile(dir / "frame.txt");
    ASSERT_EQ(std::sscanf(frame.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top,
                          &bottom),
              4)
        << frame;
    EXPECT_GT(top, 0) << "the window manager gave no title bar: " << frame;
    EXPECT_GE(x - left, 0) << geometry << frame;
    EXPECT_GE(y - top, 0) << geometry << frame;
    EXPECT_LE(x + width + right, kWidth) << geometry << frame;
    EXPECT_LE(y + height + bottom, kHeight) << geometry << frame;
    // Portrait as the game's first size is: 9 wide for 16 high.
    EXPECT_NEAR(static_cast<double>(width) / height, 720.0 / 1280.0, 0.01) << geometry;
    EXPECT_NE(log.find("banner ad load failed"), std::string::npos) << log;
    fs::remove_all(dir);
}

} // namespace
