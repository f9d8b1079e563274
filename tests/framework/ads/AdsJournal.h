#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/ILogSink.h"
#include "engine/log/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace AdsTest {

// One ordered record of everything the ads controller does: service calls, notices and log lines,
// each tagged with the time scale at that moment ("@1" running, "@0" stopped). While it lives it is
// the log's sink.
class AdsJournal final : public Engine::ILogSink {
public:
    AdsJournal()
        : previous_(Engine::Log::Sink()) {
        Engine::Log::SetSink(this);
    }
    ~AdsJournal() override { Engine::Log::SetSink(previous_); }
    AdsJournal(const AdsJournal&) = delete;
    AdsJournal& operator=(const AdsJournal&) = delete;

    void Write(Engine::LogLevel /*level*/, std::string_view text) override {
        Add("log " + std::string(text));
    }

    void Add(const std::string& entry) {
        const bool running = !Engine::Runtime::Exists() || Engine::Time::TimeScale() != 0.0f;
        entries_.push_back(entry + (running ? " @1" : " @0"));
    }

    const std::vector<std::string>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& e : entries_)
            if (e.rfind("log ", 0) == 0)
                lines.push_back(e);
        return lines;
    }

private:
    Engine::ILogSink* previous_;
    std::vector<std::string> entries_;
};

} // namespace AdsTest
