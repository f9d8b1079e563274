// From process start to the first frame on screen: the game's window (spotfight play --frames 1,
// which shows one frame and quits) beside a bare SDL window with a GL ES 3.0 context that clears and
// shows one frame, in the same run and on one Xvfb server the benchmark starts for itself. Each
// iteration starts the process and watches the server's screen, as a player would: its time runs
// from just before the process is started to when the middle of the screen first shows something
// other than the black the server starts with (a frame presented). The counter exit_ms runs on to
// the process's end: the game leaves by itself after its frame (writing its window's placement to
// its save); the bare window keeps its frame up until the benchmark, having seen it, closes it.
//
// Beside them, parts of the game's own start: the font baked whole (against the rasteriser's own
// distance fields for the same glyphs), loading the bundled pack whole and as the game loads
// it (level files only checked, each read when first played), parsing its level files alone, and
// the check loading makes of each (read whole, well-formed JSON).
//
// Without Xvfb on the path (Debian package xvfb) the benchmarks skip.
#include "content/LevelFile.h"
#include "content/LevelParser.h"
#include "content/PackLoader.h"
#include "engine/graphics/EngineComponents.h"
#include "game/GameComponents.h"
#include "render/Font.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The bare window: what any SDL program with a GL ES context pays to show its first frame.
int BareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
        return 1;
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    constexpr unsigned kColorBuffer = 0x00004000;
    clearColor(0.12f, 0.12f, 0.14f, 1.0f);
    clear(kColorBuffer);
    SDL_GL_SwapWindow(window);
    // The frame stays on screen until the window is closed (the benchmark ends it when it has seen it).
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// An Xvfb server for the run; it picks a free display itself (-displayfd) and says which.
class Server {
public:
    static std::optional<Server> Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return std::nullopt;
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        // A black root window (-br), so that whatever a window presents shows against it; no reset when
        // its last client leaves.
        std::vector<std::string> args{"Xvfb", "-displayfd", fd,         "-screen",   "0",
                                      screen, "-br",        "-noreset", "-nolisten", "tcp"};
        Server server;
        if (!Spawn(args, server.pid_)) {
            close(fds[0]);
            close(fds[1]);
            return std::nullopt;
        }
        close(fds[1]);
        char text[16] = {};
        const ssize_t got = read(fds[0], text, sizeof text - 1);
        close(fds[0]);
        if (got <= 0)
            return std::nullopt;
        server.display_ = ":" + std::string(text, static_cast<std::size_t>(got - (text[got - 1] == '\n')));
        return server;
    }
    Server(Server&& other) noexcept
        : pid_(other.pid_)
        , display_(std::move(other.display_)) {
        other.pid_ = -1;
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    Server& operator=(Server&&) = delete;
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

    // Starts a program (found on the path) with its output dropped; it inherits open descriptors.
    static bool Spawn(const std::vector<std::string>& args, pid_t& pid) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }

private:
    Server() = default;
    pid_t pid_ = -1;
    std::string display_;
};

std::optional<Server>& TheServer() {
    static std::optional<Server> server = Server::Start();
    return server;
}

// The server's screen, as a player looks at it: whether its middle shows anything yet.
class Screen {
public:
    explicit Screen(const std::string& display)
        : display_(XOpenDisplay(display.c_str())) {}
    ~Screen() {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    bool Open() const { return display_ != nullptr; }
    bool ShowsSomething() const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), kWidth / 2, kHeight / 2, 1, 1,
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel != BlackPixel(display_, DefaultScreen(display_));
    }

private:
    Display* display_;
};

// One look-out for the whole run, closed before the server ends.
std::optional<Screen>& LookOut() {
    static std::optional<Screen> screen;
    return screen;
}

const Screen& TheScreen() {
    if (!LookOut())
        LookOut().emplace(TheServer()->Display());
    return *LookOut();
}

// Starts the program, looks at the screen every 1/4 ms until a frame shows, closes it if it does not
// end by itself (SIGTERM, a quit for SDL) and waits for its end; the time to the shown frame is the
// iteration's.
enum class Ending { ByItself, Closed };
void TimeStarts(benchmark::State& state, const std::vector<std::string>& args, Ending ending) {
    if (!TheServer()) {
        state.SkipWithError("no Xvfb server could be started (Debian package xvfb)");
        return;
    }
    setenv("DISPLAY", TheServer()->Display().c_str(), 1);
    const Screen& screen = TheScreen();
    if (!screen.Open()) {
        state.SkipWithError("the benchmark cannot look at its Xvfb server");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double exitTotal = 0.0;
    for (auto _ : state) {
        // The window of the start before may still be on screen for a moment after its process ended.
        while (screen.ShowsSomething())
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        const auto start = Clock::now();
        pid_t pid = -1;
        int status = -1;
        if (!Server::Spawn(args, pid)) {
            state.SkipWithError(("\"" + args[0] + "\" cannot be started").c_str());
            return;
        }
        // A frame that never shows (the bare window would wait for ever) ends the start after a while.
        const auto giveUp = start + std::chrono::seconds(20);
        std::optional<Clock::time_point> shown;
        bool ended = false;
        while (!shown && !(ended = waitpid(pid, &status, WNOHANG) == pid) && Clock::now() < giveUp) {
            if (screen.ShowsSomething())
                shown = Clock::now();
            else
                std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        if (!ended && (!shown || ending == Ending::Closed))
            kill(pid, SIGTERM);
        if (!ended)
            waitpid(pid, &status, 0);
        if (!shown || status != 0) {
            const std::string what =
                !shown ? "did not show its frame" : "ended with status " + std::to_string(status);
            state.SkipWithError(("\"" + args[0] + "\" " + what).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
        exitTotal += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["exit_ms"] = benchmark::Counter(exitTotal * 1000.0, benchmark::Counter::kAvgIterations);
}

std::string Self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

void BM_FirstFrameBareWindow(benchmark::State& state) {
    TimeStarts(state, {Self(), "--bare-window"}, Ending::Closed);
}

void BM_FirstFrameGame(benchmark::State& state) {
    const std::filesystem::path save = std::filesystem::temp_directory_path() / "spotfight-bench-startup.db";
    TimeStarts(state, {SPOTFIGHT_EXECUTABLE, "play", "--frames", "1", "--save", save.string()},
               Ending::ByItself);
}

void BM_LoadPack(benchmark::State& state) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    for (auto _ : state) {
        auto pack = Content::LoadPack(SPOTFIGHT_CONTENT_DIR);
        if (!pack.Ok()) {
            state.SkipWithError("the bundled pack does not load");
            return;
        }
        benchmark::DoNotOptimize(pack.value.get());
    }
}

void BM_LoadPackLevelsWhenPlayed(benchmark::State& state) {
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    Content::PackOptions options;
    options.levelsWhenPlayed = true;
    for (auto _ : state) {
        auto pack = Content::LoadPack(SPOTFIGHT_CONTENT_DIR, options);
        if (!pack.Ok()) {
            state.SkipWithError("the bundled pack does not load");
            return;
        }
        benchmark::DoNotOptimize(pack.value->Level(0));
    }
}

std::vector<std::filesystem::path> BundledLevelFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SPOTFIGHT_CONTENT_DIR "/levels"))
        files.push_back(entry.path());
    return files;
}

void BM_ParseBundledLevels(benchmark::State& state) {
    const std::vector<std::filesystem::path> files = BundledLevelFiles();
    for (auto _ : state)
        for (const auto& file : files)
            benchmark::DoNotOptimize(Content::ParseLevelFile(file).value.get());
    state.counters["files"] = static_cast<double>(files.size());
}

void BM_CheckBundledLevels(benchmark::State& state) {
    const std::vector<std::filesystem::path> files = BundledLevelFiles();
    std::vector<Content::Fault> faults;
    for (auto _ : state)
        for (const auto& file : files)
            benchmark::DoNotOptimize(Content::LevelFile(file, file.string()).Check(faults));
    state.counters["files"] = static_cast<double>(files.size());
}

// The font read and its whole atlas baked (Render::GlyphField), as the window does on its second
// thread, against the rasteriser's own field for the same glyphs (the same texels).
const std::string& BundledFontFile() {
    static const std::string file = SPOTFIGHT_CONTENT_DIR "/fonts/DejaVuSans-Bold.ttf";
    return file;
}

void BM_FontBakedWhole(benchmark::State& state) {
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(Render::Font::Load(BundledFontFile(), error).get());
}

void BM_StbGlyphFields(benchmark::State& state) {
    std::ifstream file(BundledFontFile(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    stbtt_fontinfo info{};
    if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        state.SkipWithError("the bundled font does not load");
        return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, Render::Font::kBakeSize);
    for (auto _ : state)
        for (int c = 32; c <= 126; ++c) {
            int w = 0, h = 0, x = 0, y = 0;
            unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, c, Render::Font::kSpread, 128,
                                                       Render::Font::kValuePerTexel, &w, &h, &x, &y);
            benchmark::DoNotOptimize(sdf);
            stbtt_FreeSDF(sdf, nullptr);
        }
}

BENCHMARK(BM_FontBakedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbGlyphFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPackLevelsWhenPlayed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBundledLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBundledLevels)->Unit(benchmark::kMillisecond);

// The game of another build (its executable named by SPOTFIGHT_OTHER_GAME), timed beside this one.
void BM_FirstFrameOtherGame(benchmark::State& state, const std::string& executable) {
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / "spotfight-bench-startup-other.db";
    TimeStarts(state, {executable, "play", "--frames", "1", "--save", save.string()}, Ending::ByItself);
}

// Alternating start by start, so that all meet the same load on a shared machine: ten rounds of one
// start each (--benchmark_format=json gives them for a median).
void RegisterFirstFrames() {
    const char* other = std::getenv("SPOTFIGHT_OTHER_GAME");
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<benchmark::internal::Benchmark*> starts{
            benchmark::RegisterBenchmark("BM_FirstFrameBareWindow", BM_FirstFrameBareWindow),
            benchmark::RegisterBenchmark("BM_FirstFrameGame", BM_FirstFrameGame)};
        if (other != nullptr)
            starts.push_back(benchmark::RegisterBenchmark("BM_FirstFrameOtherGame", BM_FirstFrameOtherGame,
                                                          std::string(other)));
        for (benchmark::internal::Benchmark* start : starts)
            start->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--bare-window")
        return BareWindow();
    benchmark::Initialize(&argc, argv);
    RegisterFirstFrames();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LookOut().reset();
    TheServer().reset();
    return 0;
}
