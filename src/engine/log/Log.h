#pragma once

#include "engine/core/Format.h"
#include "engine/log/ILogSink.h"
#include "engine/log/LogArgument.h"
#include "engine/log/LogLevel.h"

#include <string>
#include <string_view>

namespace Engine {

// The engine's log: the running session's sink (Runtime::Find()->services), else the process's.
// Plain texts are written as they are; the *Format forms take composite format
// strings with numbered placeholders ("Location spot with id {0} was set as a target").
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void InfoFormat(std::string_view format, Args&&... args) {
        Write(LogLevel::Info, Format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningFormat(std::string_view format, Args&&... args) {
        Write(LogLevel::Warning, Format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorFormat(std::string_view format, Args&&... args) {
        Write(LogLevel::Error, Format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static std::string Format(std::string_view format, Args&&... args) {
        return Engine::Format(format, ToLogArgument(std::forward<Args>(args))...);
    }

    static void Write(LogLevel level, std::string_view text);

    // The process's sink, for what is logged outside a session or by a runtime with no sink of its
    // own: one output for the whole process, as standard error is. Not owned; nullptr restores the
    // default sink (standard error, "info: TEXT").
    static void SetSink(ILogSink* sink);
    static ILogSink* Sink();
};

} // namespace Engine
