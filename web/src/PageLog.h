#pragma once

#include "engine/log/ILogSink.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace Web {

// The game's log in the browser: each line goes to the console ("info: TEXT"; warnings to
// console.warn, errors to console.error), and the latest lines are kept for the page's test hook.
class PageLog final : public Engine::ILogSink {
public:
    static constexpr std::size_t kKeptLines = 2000;

    void Write(Engine::LogLevel level, std::string_view text) override;

    // The kept lines, oldest first, each as written to the console.
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    std::deque<std::string> lines_;
};

} // namespace Web
