#include "cli/PlayCommand.h"

#include "cli/BundledFiles.h"
#include "cli/OptionChecks.h"
#include "engine/log/ILogSink.h"
#include "engine/store/DefaultSavePath.h"
#include "host/GameSession.h"
#include "host/PackFont.h"
#include "host/bot/Bot.h"
#include "host/script/ScriptParser.h"
#include "host/script/ScriptRunner.h"
#include "platform/native/PrivateFolder.h"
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
    // Without flushEachLine_ a line may wait in the stream's buffer until Flush, which Run calls
    // once the session is gone.
    void Write(Engine::LogLevel level, std::string_view text) override {
        out_ << Engine::LogLevelName(level) << ": " << text << '\n';
        if (flushEachLine_)
            out_.flush();
    }
    // Adds no level prefix, so a script's output appears just as the runner hands it over. It
    // shares out_ with Write, which keeps dumps and log lines in the order they were made.
    void WriteRaw(const std::string& line) { out_ << line << '\n'; }
    void Flush() { out_.flush(); }

private:
    // Borrowed, so the stream must outlive this object. In Run it is cerr, cout or the local
    // logFile, which is declared earlier and so destroyed later.
    std::ostream& out_;
    bool flushEachLine_;
};

// Knows the same three words as the IsMember check on --ads, so a new mode has to be added in both
// places.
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

// Run also passes this folder to PackFont, so it is looked up even when --content names another
// pack.
std::string PlayCommand::DefaultContentDir() {
    return BundledFiles::ContentDirOrInstalled().string();
}

void PlayCommand::Register(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<Options>();
    auto seed = std::make_shared<std::string>(std::to_string(options->seed));
    CLI::App* play = app.add_subcommand("play", "Play the game (in a window, or headless by script or bot)");
    play->add_option("--content", options->content, "The content pack folder (default: the bundled pack)")
        ->type_name("DIR");
    play->add_option("--save", options->save, "The save file (default: under the user's data directory)")
        ->type_name("FILE");
    play->add_flag("--headless", options->headless, "No window: frames of 1/60 s on a manual clock");
    play->add_option("--script", options->script, "Scripted input for a headless run")->type_name("FILE");
    play->add_flag("--autoplay", options->autoplay, "A bot plays");
    CLI::Option* levels =
        play->add_option("--levels", options->levels, "With --autoplay: stop after N levels have ended")
            ->type_name("N")
            ->check(CLI::Range(1, 1000000));
    play->add_option("--log", options->log,
                     "Where the log goes, - for standard output (default: standard error; in a window, "
                     "$XDG_STATE_HOME/spotfight/spotfight.log)")
        ->type_name("FILE")
        ->check(OptionChecks::WritableFile(true));
    play->add_option("--analytics", options->analytics, "Where sent analytics events are appended")
        ->type_name("FILE")
        ->check(OptionChecks::WritableFile());
    play->add_option("--ads", options->ads,
                     "The local ad service's mode: fill, no-fill or fail-show (default: no-fill in a window, "
                     "fill headless)")
        ->type_name("MODE")
        ->check(CLI::IsMember({"fill", "no-fill", "fail-show"}));
    play->add_option("--level", options->levelFiles, "Play these level files in place of the pack's levels")
        ->type_name("FILE")
        ->check(OptionChecks::ReadableFile());
    play->add_option("--seed", *seed, "The random seed (0 to 18446744073709551615)")
        ->type_name("N")
        ->check(OptionChecks::Seed());
    play->add_option("--date", options->date, "Take this date (YYYY-MM-DD) as today, for the day's level")
        ->type_name("YYYY-MM-DD");
    CLI::Option* size =
        play->add_option("--size", options->size,
                         "The screen size in pixels, WxH (default 720x1280, or the window's last size)")
            ->type_name("WxH")
            ->check(OptionChecks::Size());
    play->add_option("--screenshot", options->screenshot, "Write a PNG of the last frame when the run ends")
        ->type_name("FILE")
        ->check(OptionChecks::WritableFile());
    play->add_option("--sound-log", options->soundLog,
                     "Write one line \"FRAME NAME\" per sound started to this file")
        ->type_name("FILE")
        ->check(OptionChecks::WritableFile());
    play->add_option("--frames", options->frames, "In a window: quit once N frames have been shown")
        ->type_name("N")
        ->check(CLI::Range(1L, 1000000000L));
    play->callback([options, seed, levels, size, &exitCode] {
        options->seed = OptionChecks::ParseSeed(*seed).value_or(options->seed);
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
    // "--headless --levels 7" stays at 7, while "--headless" alone plays 3 instead of the default
    // 10.
    if (!o.levelsGiven)
        o.levels = 3;
    if (o.log.empty())
        o.log = "-";
}

// Where a run plays: in a window when a display is there and neither a script nor the bot asks for a
// headless run; else headless, where a run with neither a script nor the bot shows the bot playing.
// What the player is to be told about that choice goes to `note`, said once the game has loaded.
bool ChoosePlace(PlayCommand::Options& o, std::string& note) {
    const bool nobodyPlays = o.script.empty() && !o.autoplay;
    if (!o.headless && nobodyPlays) {
        std::string reason;
        if (Platform::Window::DisplayAvailable(reason))
            return true;
        ShowTheBot(o);
        note = "spotfight: no display for a window (" + reason +
               "); playing headless with --autoplay --levels " + std::to_string(o.levels) + "\n";
    } else if (o.headless && nobodyPlays) {
        ShowTheBot(o);
        note = "spotfight: --headless with neither --script nor --autoplay: the bot plays " +
               std::to_string(o.levels) + " levels (add --script FILE or --autoplay to choose)\n";
    } else if (!o.headless) {
        note = "spotfight: --script and --autoplay play headless\n";
        o.headless = true;
    }
    return false;
}

// The session the options describe; false (with the message written) on bad usage. A player in a
// window sees no stand-in ads unless asked (--ads fill); headless runs fill by default.
bool MakeSessionOptions(const PlayCommand::Options& o, bool inWindow, Host::SessionOptions& session,
                        std::ostream& err) {
    if (!OptionChecks::ParseSize(o.size, session.width, session.height)) {
        err << "spotfight play: --size must be WxH in pixels (64 to 8192 each), not \"" << o.size << "\"\n";
        return false;
    }
    session.adMode = ParseAds(o.ads).value_or(inWindow ? Engine::AdMode::NoFill : Engine::AdMode::Fill);
    session.seed = o.seed;
    if (!o.date.empty()) {
        session.today = Game::CalendarDay::Parse(o.date);
        if (!session.today) {
            err << "spotfight play: --date must be a date written YYYY-MM-DD, not \"" << o.date << "\"\n";
            return false;
        }
    }
    session.contentDir = o.content.empty() ? PlayCommand::DefaultContentDir() : o.content;
    for (const std::string& file : o.levelFiles)
        session.pack.levelOverrides.emplace_back(file);
    // The start reads only the level it shows; `levels validate` reads them all.
    session.pack.levelsWhenPlayed = true;
    session.savePath = o.save.empty() ? Engine::DefaultSavePath() : fs::path(o.save);
    // The bot's progress is worth a sync a commit to nobody: its commits need only outlive the process.
    if (o.autoplay)
        session.saveDurability = Platform::SaveDurability::ProcessEnd;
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
    // ChoosePlace leaves every headless run with a script or the bot, and Run has refused both
    // together, so exactly one branch plays.
    if (!o.script.empty()) {
        Host::ScriptRunner runner(game, o.script,
                                  [&output](const std::string& line) { output.WriteRaw(line); });
        std::string error;
        // A failed script does not return at once: the screenshot is still tried and the game
        // still stopped, and the exit code stays 1.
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
    // Taken before Stop, while the session still holds the last state played. Without --screenshot
    // the left side is false and nothing is drawn.
    if (!o.screenshot.empty() && !Desktop::OffscreenCapture::Write(game, fontFile, o.screenshot, shotError)) {
        err << "spotfight play: no screenshot: " << shotError << '\n';
        exitCode = 1;
    }
    game.Stop();
    return exitCode;
}

constexpr int kWindowIconSize = 64;

int PlayInWindow(Host::GameSession& game, const Host::SessionOptions& session, const PlayCommand::Options& o,
                 const fs::path& fontFile, StreamOutput& output, std::ostream& err) {
    Desktop::WindowPlayOptions windowOptions;
    windowOptions.fontFile = fontFile;
    windowOptions.size = {session.width, session.height};
    windowOptions.sizeChosen = o.sizeGiven;
    windowOptions.screenshot = o.screenshot;
    windowOptions.iconFile = BundledFiles::IconFile(kWindowIconSize).value_or(fs::path());
    windowOptions.maxFrames = o.frames;
    windowOptions.showLastFrame = true;
    windowOptions.notes = &output;
    return Desktop::WindowPlay::Run(game, windowOptions, err);
}

// The script of a headless run, read before anything else is said; false with its errors written.
bool ReadScript(const std::string& file, Host::ParsedScript& script, std::ostream& err) {
    if (file.empty())
        return true;
    try {
        script = Host::ParseScriptFile(file);
    } catch (const std::exception& failure) {
        script.errors.push_back(file + ": cannot read the script: " + failure.what());
    }
    for (const std::string& e : script.errors)
        err << e << '\n';
    return script.errors.empty();
}

// Where the log goes: standard output for "-", the named file, in a window the player's state folder
// (a terminal stays quiet while a person plays), else standard error. Null when the file cannot be
// made, with the reason written.
std::ostream* OpenLog(const std::string& log, bool inWindow, std::ofstream& file, std::ostream& err) {
    if (log == "-")
        return &std::cout;
    if (log.empty() && !inWindow)
        return &std::cerr;
    const fs::path path = log.empty() ? Engine::DefaultLogPath() : fs::path(log);
    std::error_code error;
    if (log.empty() && !Platform::PrivateFolder::Create(path.parent_path(), error)) {
        err << "spotfight play: cannot make the log's folder \"" << path.parent_path().string()
            << "\": " << error.message() << '\n';
        return nullptr;
    }
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) {
        err << "spotfight play: cannot write the log file \"" << path.string() << "\"\n";
        return nullptr;
    }
    return &file;
}

// The session's game, or null with the loader's messages and the pack named.
std::unique_ptr<Host::GameSession> OpenGame(const Host::SessionOptions& session, bool bundledPack,
                                            std::ostream& err) {
    std::vector<std::string> loadErrors;
    auto game = Host::GameSession::Open(session, loadErrors);
    if (game)
        return game;
    for (const std::string& e : loadErrors)
        err << e << '\n';
    err << "spotfight play: the content pack \"" << session.contentDir.string() << "\" does not load";
    if (bundledPack)
        err << " (the bundled pack is looked for in " << BundledFiles::ContentCandidatesText()
            << "; --content DIR names another)";
    err << '\n';
    return nullptr;
}

} // namespace

int PlayCommand::Run(const Options& given, std::ostream& err) {
    Options o = given;
    if (!o.script.empty() && o.autoplay) {
        err << "spotfight play: choose --script or --autoplay, not both\n";
        return 2;
    }
    Host::ParsedScript script;
    if (!ReadScript(o.script, script, err))
        return 1;
    std::string note;
    const bool inWindow = ChoosePlace(o, note);

    Host::SessionOptions session;
    if (!MakeSessionOptions(o, inWindow, session, err))
        return 2;

    std::ofstream logFile;
    std::ostream* logStream = OpenLog(o.log, inWindow, logFile, err);
    if (logStream == nullptr)
        return 2;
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

    auto game = OpenGame(session, o.content.empty(), err);
    if (!game)
        return 2;
    err << note;

    const fs::path fontFile = Host::PackFont(session.contentDir, DefaultContentDir());
    int exitCode = 0;
    try {
        exitCode = inWindow ? PlayInWindow(*game, session, o, fontFile, output, err)
                            : PlayHeadless(*game, o, script, fontFile, output, err);
    } catch (const std::exception& failure) {
        err << "spotfight play: the game failed: " << failure.what() << '\n';
        exitCode = 1;
    }
    // A level read as it comes to be played is the pack's fault, as one refused at the start is.
    const std::string& levelFault = game->Content().UnplayableLevelFault();
    if (!levelFault.empty()) {
        err << levelFault << '\n'
            << "spotfight play: the content pack \"" << session.contentDir.string() << "\" does not load\n";
        exitCode = 2;
    }
    game.reset();
    output.Flush();
    return exitCode;
}

} // namespace Cli
