/*
 * Sends each log line to one sink, the first there is of the running session's, the one given to
 * SetSink and standard error.
 */
#include "engine/log/Log.h"

#include "engine/core/Runtime.h"

#include <cstdio>

namespace Engine {

namespace {

class StandardErrorSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view text) override {
        const std::string_view name = LogLevelName(level);
        // A string_view need not end in a NUL, so the lengths are passed along.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(text.size()), text.data());
    }
};

StandardErrorSink& DefaultSink() {
    // Built on first use, so it is ready even for logging during static initialization.
    static StandardErrorSink sink;
    return sink;
}

ILogSink* currentSink = nullptr;

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    const Runtime* runtime = Runtime::Find();
    ILogSink* session = runtime != nullptr ? runtime->services.LogSink() : nullptr;
    (session != nullptr ? session : Sink())->Write(level, text);
}

void Log::SetSink(ILogSink* sink) {
    currentSink = sink;
}

ILogSink* Log::Sink() {
    return currentSink != nullptr ? currentSink : &DefaultSink();
}

} // namespace Engine
