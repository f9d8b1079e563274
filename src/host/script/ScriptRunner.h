#pragma once

#include "host/script/ScriptCommand.h"
#include "host/script/SessionProbe.h"

#include <functional>
#include <string>
#include <vector>

namespace Host {

class GameSession;

// Runs a parsed script on a session. Returns false with `error` ("FILE:LINE: what") when a command
// cannot be carried out; "quit" ends the run early. Dumped scene lines go to `dump`.
class ScriptRunner {
public:
    ScriptRunner(GameSession& session, std::string fileName, std::function<void(const std::string&)> dump);
    bool Run(const std::vector<ScriptCommand>& commands, std::string& error);

private:
    bool RunOne(const ScriptCommand& command, std::string& error);

    GameSession& session_;
    SessionProbe probe_;
    std::string fileName_;
    std::function<void(const std::string&)> dump_;
    bool quit_ = false;
};

} // namespace Host
