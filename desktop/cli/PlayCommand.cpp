#include "cli/PlayCommand.h"

#include "cli/BundledFiles.h"
#include "engine/log/ILogSink.h"
#include "engine/store/DefaultSavePath.h"
#include "host/GameSession.h"
#include "host/PackFont.h"
#include "host/bot/Bot.h"
#include "host/script/ScriptParser.h"
#include "host/script/ScriptRunner.h"
#include "platform/native/Window.h"
#include "window/OffscreenCapture.h"
#include "window/WindowPlay.h"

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
    void WriteRaw(const std::string& line) { out_ << line << '\n'; }
    void Flush() { out_.flush(); }

private:
    std::ostream& out_;
    bool flushEachLine_;
};

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x)
            return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size())
            return false;
    } catch (const std::exception&) {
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

std::string PlayCommand::DefaultContentDir() {
    return BundledFiles::ContentDirOrInstalled().string();
}

void PlayCommand::Register(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<Options>();
    CLI::App* play = app.add_subcommand("play", "Play the game (in a window, or headless by script or bot)");
    play->add_option("--content", options->content, "The content pack folder (default: the bundled pack)");
    play->add_option("--save", options->save, "The save file (default: under the user's data directory)");
    play->add_flag("--headless", options->headless, "No window: frames of 1/60 s on a manual clock");
    play->add_option("--script", options->script, "Scripted input for a headless run");
    play->add_flag("--autoplay", options->autoplay, "A bot plays");
    CLI::Option* levels =
        play->add_option("--levels", options->levels, "With --autoplay: stop after N levels have ended")
            ->check(CLI::Range(1, 1000000));
    play->add_option("--log", options->log,
                     "Where the log goes, - for standard output (default: standard error)");
    play->add_option("--analytics", options->analytics, "Where sent analytics events are appended");
    play->add_option("--ads", options->ads,
                     "The local ad service's mode: fill, no-fill or fail-show (default: no-fill in a window, "
                     "fill headless)")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-show"}));
    play->add_option("--level", options->levelFiles, "Play these level files in place of the pack's levels");
    play->add_option("--seed", options->seed, "The random seed");
    CLI::Option* size =
        play->add_option("--size", options->size,
                         "The screen size in pixels, WxH (default 720x1280, or the window's last size)");
    play->add_option("--screenshot", options->screenshot, "Write a PNG of the last frame when the run ends");
    play->add_option("--sound-log", options->soundLog,
                     "Write one line \"FRAME NAME\" per sound started to this file");
    play->callback([options, levels, size, &exitCode] {
        options->levelsGiven = levels->count() > 0;
        options->sizeGiven = size->count() > 0;
        exitCode = Run(*options, std::cerr);
    });
}

namespace {

// A headless run nobody plays shows the game instead: the bot plays three levels (or --levels),
// logging to standard output unless --log says otherwise.
void ShowTheBot(PlayCommand::Options& o) {
    o.headless = true;
    o.autoplay = true;
    if (!o.levelsGiven)
        o.levels = 3;
    if (o.log.empty())
        o.log = "-";
}

// Where a run plays: in a window when a display is there and neither a script nor the bot asks for a
// headless run; else headless, where a run with neither a script nor the bot shows the bot playing.
bool ChoosePlace(PlayCommand::Options& o, std::ostream& err) {
    const bool nobodyPlays = o.script.empty() && !o.autoplay;
    if (!o.headless && nobodyPlays) {
        std::string reason;
        if (Platform::Window::DisplayAvailable(reason))
            return true;
        ShowTheBot(o);
        err << "spotfight: no display for a window (" << reason
            << "); playing headless with --autoplay --levels " << o.levels << "\n";
    } else if (o.headless && nobodyPlays) {
        ShowTheBot(o);
        err << "spotfight: --headless with neither --script nor --autoplay: the bot plays " << o.levels
            << " levels (add --script FILE or --autoplay to choose)\n";
    } else if (!o.headless) {
        err << "spotfight: --script and --autoplay play headless\n";
        o.headless = true;
    }
    return false;
}

// The session the options describe; false (with the message written) on bad usage. A player in a
// window sees no stand-in ads unless asked (--ads fill); headless runs fill by default.
bool MakeSessionOptions(const PlayCommand::Options& o, bool inWindow, Host::SessionOptions& session,
                        std::ostream& err) {
    if (!ParseSize(o.size, session.width, session.height)) {
        err << "spotfight play: --size must be WxH in pixels (64 to 8192 each), not \"" << o.size << "\"\n";
        return false;
    }
    session.adMode = ParseAds(o.ads).value_or(inWindow ? Engine::AdMode::NoFill : Engine::AdMode::Fill);
    session.seed = o.seed;
    session.contentDir = o.content.empty() ? PlayCommand::DefaultContentDir() : o.content;
    for (const std::string& file : o.levelFiles)
        session.pack.levelOverrides.emplace_back(file);
    session.savePath = o.save.empty() ? Engine::DefaultSavePath() : fs::path(o.save);
    if (!o.analytics.empty())
        session.analyticsFile = fs::path(o.analytics);
    session.keepLog = false;
    return true;
}

// A run without a window: the script or the bot plays, then the last frame may be drawn offscreen.
int PlayHeadless(Host::GameSession& game, const PlayCommand::Options& o, const Host::ParsedScript& script,
                 const fs::path& fontFile, StreamOutput& output, std::ostream& err) {
    int exitCode = 0;
    game.Start();
    if (!o.script.empty()) {
        Host::ScriptRunner runner(game, o.script,
                                  [&output](const std::string& line) { output.WriteRaw(line); });
        std::string error;
        if (!runner.Run(script.commands, error)) {
            err << error << '\n';
            exitCode = 1;
        }
    } else if (o.autoplay) {
        Host::Bot bot(game, o.levels);
        const Host::Bot::Result result = bot.Run();
        if (!result.error.empty()) {
            err << "spotfight play: " << result.error << '\n';
            exitCode = 1;
        }
    }
    std::string shotError;
    if (!o.screenshot.empty() && !Desktop::OffscreenCapture::Write(game, fontFile, o.screenshot, shotError)) {
        err << "spotfight play: no screenshot: " << shotError << '\n';
        exitCode = 1;
    }
    game.Stop();
    return exitCode;
}

constexpr int kWindowIconSize = 64;

int PlayInWindow(Host::GameSession& game, const Host::SessionOptions& session, const PlayCommand::Options& o,
                 const fs::path& fontFile, std::ostream& err) {
    Desktop::WindowPlayOptions windowOptions;
    windowOptions.fontFile = fontFile;
    windowOptions.size = {session.width, session.height};
    windowOptions.sizeChosen = o.sizeGiven;
    windowOptions.screenshot = o.screenshot;
    windowOptions.iconFile = BundledFiles::IconFile(kWindowIconSize).value_or(fs::path());
    return Desktop::WindowPlay::Run(game, windowOptions, err);
}

} // namespace

int PlayCommand::Run(const Options& given, std::ostream& err) {
    Options o = given;
    if (!o.script.empty() && o.autoplay) {
        err << "spotfight play: choose --script or --autoplay, not both\n";
        return 2;
    }
    const bool inWindow = ChoosePlace(o, err);

    Host::SessionOptions session;
    if (!MakeSessionOptions(o, inWindow, session, err))
        return 2;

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

    std::ofstream soundLog;
    if (!o.soundLog.empty()) {
        soundLog.open(o.soundLog, std::ios::out | std::ios::trunc);
        if (!soundLog) {
            err << "spotfight play: cannot write the sound log \"" << o.soundLog << "\"\n";
            return 2;
        }
        session.soundLog = &soundLog;
    }

    Host::ParsedScript script;
    if (!o.script.empty()) {
        try {
            script = Host::ParseScriptFile(o.script);
        } catch (const std::exception& failure) {
            script.errors.push_back(o.script + ": cannot read the script: " + failure.what());
        }
        if (!script.errors.empty()) {
            for (const std::string& e : script.errors)
                err << e << '\n';
            return 1;
        }
    }

    std::vector<std::string> loadErrors;
    auto game = Host::GameSession::Open(session, loadErrors);
    if (!game) {
        for (const std::string& e : loadErrors)
            err << e << '\n';
        err << "spotfight play: the content pack \"" << session.contentDir.string() << "\" does not load";
        if (o.content.empty())
            err << " (the bundled pack is looked for in " << BundledFiles::ContentCandidatesText()
                << "; --content DIR names another)";
        err << '\n';
        return 2;
    }

    const fs::path fontFile = Host::PackFont(session.contentDir, DefaultContentDir());
    int exitCode = 0;
    try {
        exitCode = inWindow ? PlayInWindow(*game, session, o, fontFile, err)
                            : PlayHeadless(*game, o, script, fontFile, output, err);
    } catch (const std::exception& failure) {
        err << "spotfight play: the game failed: " << failure.what() << '\n';
        exitCode = 1;
    }
    game.reset();
    output.Flush();
    return exitCode;
}

} // namespace Cli
