/*
 * Adds the play subcommand to the command line and carries out one run of the game from its
 * options. The options are settled into either a window or a headless run, then turned into
 * session options, a log stream and, if asked for, a parsed script. A game session is opened from
 * these and driven by the window loop, a script runner or a bot. The exit code tells the stages
 * apart: 2 for options, a log file or content that cannot be used, 1 for a faulty script or a
 * failure during play, 0 otherwise.
 */
#include "cli/PlayCommand.h"

#include "engine/log/ILogSink.h"
#include "engine/store/DefaultSavePath.h"
#include "play/Bot.h"
#include "play/GameSession.h"
#include "play/ScriptParser.h"
#include "play/ScriptRunner.h"
#if SPOTFIGHT_HAVE_RENDER
#include "render/Window.h"
#include "window/OffscreenCapture.h"
#include "window/WindowPlay.h"
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// Writes log lines ("info: TEXT") and dumped scene lines to one stream, in order.
class StreamOutput final : public Engine::ILogSink {
public:
    // A window's log is followed live while a person plays, so each line goes out at once there.
    StreamOutput(std::ostream& out, bool flushEachLine)
        : out_(out)
        , flushEachLine_(flushEachLine) {}
    void Write(Engine::LogLevel level, std::string_view text) override {
        out_ << Engine::LogLevelName(level) << ": " << text << '\n';
        if (flushEachLine_)
            out_.flush();
    }
    // No level prefix is added, so the line comes out exactly as it was given.
    void WriteRaw(const std::string& line) { out_ << line << '\n'; }
    void Flush() { out_.flush(); }

private:
    // Borrowed, not owned: the stream has to outlive this object.
    std::ostream& out_;
    bool flushEachLine_;
};

// Accepts two whole numbers around the first 'x', each from 64 to 8192: "720x1280" gives 720 and
// 1280, while "720x", "720x1280px" and "32x32" are refused. The outputs may already be overwritten
// when it returns false, so use them only on true.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it cannot use, so the count it reports must
        // cover the whole part: "72ax100" uses 2 characters of 3 and fails.
        if (used != x)
            return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size())
            return false;
    } catch (const std::exception&) {
        // stoi throws both for text without a number and for a number too large for an int; either
        // is just a bad size here.
        return false;
    }
    return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

std::optional<Engine::AdMode> ParseAds(const std::string& text) {
    if (text == "fill")
        return Engine::AdMode::Fill;
    if (text == "no-fill")
        return Engine::AdMode::NoFill;
    if (text == "fail-show")
        return Engine::AdMode::FailShow;
    return std::nullopt;
}

} // namespace

// Looks for the pack relative to the running program, then falls back to the path compiled in. For
// a program at /opt/game/bin/spotfight it tries /opt/game/bin/content, then
// /opt/game/share/spotfight/content, and accepts a folder only if it holds content.json. Where
// /proc/self/exe cannot be read, the compiled-in path is used at once.
std::string PlayCommand::DefaultContentDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const fs::path& candidate :
             {exe.parent_path() / "content",
              exe.parent_path().parent_path() / "share" / "spotfight" / "content"})
            if (fs::exists(candidate / "content.json", error))
                return candidate.string();
    }
    return SPOTFIGHT_SOURCE_CONTENT_DIR;
}

// The callback runs during parsing, after this method has returned. It therefore shares ownership
// of the options, while exitCode is held by reference and must stay alive until parsing is over.
void PlayCommand::Register(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<Options>();
    CLI::App* play = app.add_subcommand("play", "Play the game (in a window, or headless by script or bot)");
    play->add_option("--content", options->content, "The content pack folder (default: the bundled pack)");
    play->add_option("--save", options->save, "The save file (default: under the user's data directory)");
    play->add_flag("--headless", options->headless, "No window: frames of 1/60 s on a manual clock");
    play->add_option("--script", options->script, "Scripted input for a headless run");
    play->add_flag("--autoplay", options->autoplay, "A bot plays");
    play->add_option("--levels", options->levels, "With --autoplay: stop after N levels have ended")
        ->check(CLI::Range(1, 1000000));
    play->add_option("--log", options->log,
                     "Where the log goes, - for standard output (default: standard error)");
    play->add_option("--analytics", options->analytics, "Where sent analytics events are appended");
    play->add_option("--ads", options->ads, "The local ad service's mode: fill, no-fill or fail-show")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-show"}));
    play->add_option("--level", options->levelFiles, "Play these level files in place of the pack's levels");
    play->add_option("--seed", options->seed, "The random seed");
    play->add_option("--size", options->size, "The screen size in pixels, WxH (default 720x1280)");
    play->add_option("--screenshot", options->screenshot, "Write a PNG of the last frame when the run ends");
    play->callback([options, &exitCode] { exitCode = Run(*options, std::cerr); });
}

// Works on a copy of the options, because the choice of window or headless play rewrites several
// of them before the session is set up.
int PlayCommand::Run(const Options& given, std::ostream& err) {
    Options o = given;
#if !SPOTFIGHT_HAVE_RENDER
    if (!o.screenshot.empty()) {
        err << "spotfight play: --screenshot needs the renderer, which this build does not have\n";
        return 2;
    }
#endif
    if (!o.script.empty() && o.autoplay) {
        err << "spotfight play: choose --script or --autoplay, not both\n";
        return 2;
    }
    bool inWindow = false;
#if SPOTFIGHT_HAVE_RENDER
    // A window is tried only when nothing asks for headless play; a script or the bot implies it.
    if (!o.headless && o.script.empty() && !o.autoplay) {
        std::string reason;
        inWindow = Render::Window::DisplayAvailable(reason);
        if (!inWindow)
            err << "spotfight: no display for a window (" << reason
                << "); playing headless with --autoplay --levels 3\n";
    } else if (!o.headless) {
        err << "spotfight: --script and --autoplay play headless\n";
        o.headless = true;
    }
#else
    if (!o.headless)
        err << "spotfight: no window backend in this build; playing headless with --autoplay --levels 3\n";
#endif
    // Reached when a window was expected but cannot be had. A given script is kept, since it
    // cannot be combined with the bot; otherwise the bot plays three levels, so that the run ends
    // without a person. The log moves to standard output unless the user chose a place for it.
    if (!o.headless && !inWindow) {
        o.headless = true;
        if (o.script.empty()) {
            o.autoplay = true;
            o.levels = 3;
        }
        if (o.log.empty())
            o.log = "-";
    }

    Play::SessionOptions session;
    if (!ParseSize(o.size, session.width, session.height)) {
        err << "spotfight play: --size must be WxH in pixels (64 to 8192 each), not \"" << o.size << "\"\n";
        return 2;
    }
    session.adMode = ParseAds(o.ads).value_or(Engine::AdMode::Fill);
    session.seed = o.seed;
    session.contentDir = o.content.empty() ? DefaultContentDir() : o.content;
    for (const std::string& file : o.levelFiles)
        session.pack.levelOverrides.emplace_back(file);
    session.savePath = o.save.empty() ? Engine::DefaultSavePath() : fs::path(o.save);
    if (!o.analytics.empty())
        session.analyticsFile = fs::path(o.analytics);
    // The lines go straight to the output below, so a long run does not pile them up in memory.
    session.keepLog = false;

    // Declared before the output and the session, and so destroyed after them: both may still
    // write to it.
    std::ofstream logFile;
    std::ostream* logStream = &std::cerr;
    if (o.log == "-") {
        logStream = &std::cout;
    } else if (!o.log.empty()) {
        logFile.open(o.log, std::ios::out | std::ios::trunc);
        if (!logFile) {
            err << "spotfight play: cannot write the log file \"" << o.log << "\"\n";
            return 2;
        }
        logStream = &logFile;
    }
    StreamOutput output(*logStream, inWindow);
    session.logOutput = &output;

    Play::ParsedScript script;
    if (!o.script.empty()) {
        // Parsed before the session is opened, so a faulty script ends the run before the pack is
        // loaded.
        script = Play::ParseScriptFile(o.script);
        if (!script.errors.empty()) {
            for (const std::string& e : script.errors)
                err << e << '\n';
            return 1;
        }
    }

    std::vector<std::string> loadErrors;
    auto game = Play::GameSession::Open(session, loadErrors);
    if (!game) {
        for (const std::string& e : loadErrors)
            err << e << '\n';
        err << "spotfight play: the content pack \"" << session.contentDir.string() << "\" does not load\n";
        return 2;
    }

    int exitCode = 0;
#if SPOTFIGHT_HAVE_RENDER
    // The default folder serves as the fallback for a pack that brings no font of its own.
    const fs::path fontFile = Play::WindowPlay::FontFile(session.contentDir, DefaultContentDir());
    if (inWindow) {
        try {
            Play::WindowPlayOptions windowOptions;
            windowOptions.fontFile = fontFile;
            windowOptions.size = {session.width, session.height};
            windowOptions.screenshot = o.screenshot;
            exitCode = Play::WindowPlay::Run(*game, windowOptions, err);
        } catch (const std::exception& failure) {
            err << "spotfight play: the game failed: " << failure.what() << '\n';
            exitCode = 1;
        }
        // The session goes before the flush, so that lines logged while it is torn down are
        // written out too.
        game.reset();
        output.Flush();
        return exitCode;
    }
#endif
    // With neither a script nor the bot, a headless run is just the first frame, followed by the
    // screenshot if one was asked for.
    try {
        game->Start();
        if (!o.script.empty()) {
            // Raw lines share the log's stream, which keeps them in order with the log lines
            // around them.
            Play::ScriptRunner runner(*game, o.script,
                                      [&output](const std::string& line) { output.WriteRaw(line); });
            std::string error;
            if (!runner.Run(script.commands, error)) {
                err << error << '\n';
                exitCode = 1;
            }
        } else if (o.autoplay) {
            Play::Bot bot(*game, o.levels);
            const Play::Bot::Result result = bot.Run();
            if (!result.error.empty()) {
                err << "spotfight play: " << result.error << '\n';
                exitCode = 1;
            }
        }
#if SPOTFIGHT_HAVE_RENDER
        // Headless, the last frame is drawn offscreen at the game's screen size.
        std::string shotError;
        // A failed screenshot changes the exit code but still lets the session stop normally.
        if (!o.screenshot.empty() &&
            !Play::OffscreenCapture::Write(*game, fontFile, o.screenshot, shotError)) {
            err << "spotfight play: no screenshot: " << shotError << '\n';
            exitCode = 1;
        }
#endif
        // Has to follow the screenshot, since stopping destroys the entry component. If an
        // exception skips this call, the session's destructor makes it.
        game->Stop();
    } catch (const std::exception& failure) {
        err << "spotfight play: the game failed: " << failure.what() << '\n';
        exitCode = 1;
    }
    game.reset();
    output.Flush();
    return exitCode;
}

} // namespace Cli
