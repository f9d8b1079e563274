/*
 * Plays parsed commands on a session in order, stopping at the first that fails or after a quit.
 * Time and suspension go straight to the session, while taps, presses and dumps go through the
 * probe, whose messages gain the file and line here.
 */
#include "host/script/ScriptRunner.h"

#include "host/GameSession.h"

namespace Host {

ScriptRunner::ScriptRunner(GameSession& session, std::string fileName,
                           std::function<void(const std::string&)> dump)
    : session_(session)
    , probe_(session)
    , fileName_(std::move(fileName))
    , dump_(std::move(dump)) {}

bool ScriptRunner::Run(const std::vector<ScriptCommand>& commands, std::string& error) {
    for (const ScriptCommand& command : commands) {
        std::string what;
        if (!RunOne(command, what)) {
            error = fileName_ + ":" + std::to_string(command.line) + ": " + what;
            return false;
        }
        // Quitting is a success: the remaining commands are skipped and Run still returns true.
        if (quit_)
            break;
    }
    return true;
}

bool ScriptRunner::RunOne(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Wait:
        session_.Wait(c.seconds);
        return true;
    case Kind::Frames:
        session_.Step(c.frames);
        return true;
    case Kind::TapSpot:
        // Only spot taps and presses can fail; the other kinds report success once carried out.
        return probe_.TapSpot(c.spotId, error);
    case Kind::TapPoint:
        probe_.TapPoint({c.x, c.y});
        return true;
    case Kind::Press:
        // A level above 0 marks a press on the map; otherwise the screen field names the button.
        return c.level > 0 ? probe_.PressLevel(c.level, error) : probe_.Press(c.screen, error);
    case Kind::Pause:
        session_.Driver().OnSuspend(true);
        return true;
    case Kind::Resume:
        session_.Driver().OnSuspend(false);
        return true;
    case Kind::Dump:
        for (const std::string& line : probe_.Dump())
            dump_(line);
        return true;
    case Kind::Quit:
        quit_ = true;
        return true;
    }
    return true;
}

} // namespace Host
