/*
 * Puts itself in place of the current log sink and stores each line twice, with and without its
 * level prefix. Captured lines are not passed on to the replaced sink.
 */
#pragma once

#include "engine/log/ILogSink.h"
#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace Engine {

// Keeps every log line while it lives, then restores the sink it replaced. Lines read "info: TEXT".
class LogCapture final : public ILogSink {
public:
    LogCapture()
        : previous_(Log::Sink()) {
        Log::SetSink(this);
    }
    // Nested captures must end in reverse order of creation, since each puts back the sink it
    // found.
    ~LogCapture() override { Log::SetSink(previous_); }
    // A copy would restore the old sink while the original is still capturing.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override {
        lines_.push_back(std::string(LogLevelName(level)) + ": " + std::string(text));
        texts_.emplace_back(text);
    }

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& Texts() const { return texts_; }
    void Clear() {
        lines_.clear();
        texts_.clear();
    }
    // Compares whole lines, prefix included: "info: Ready" matches, "Ready" does not.
    bool Contains(std::string_view line) const {
        for (const auto& l : lines_)
            if (l == line)
                return true;
        return false;
    }

private:
    ILogSink* previous_;
    std::vector<std::string> lines_;
    std::vector<std::string> texts_;
};

} // namespace Engine
