/*
 * Each message becomes one line of level name and text, sent to the browser console and then moved
 * into a bounded queue.
 */
#include "PageLog.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, spotfight_console_write, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (level === 0)
        console.log(text);
    else if (level === 1)
        console.warn(text);
    else
        console.error(text);
});
// clang-format on

namespace Web {

void PageLog::Write(Engine::LogLevel level, std::string_view text) {
    std::string line(Engine::LogLevelName(level));
    line += ": ";
    line += text;
    spotfight_console_write(static_cast<int>(level), line.c_str());
    // Dropping the oldest line before adding keeps the queue from ever exceeding kKeptLines.
    if (lines_.size() == kKeptLines)
        lines_.pop_front();
    lines_.push_back(std::move(line));
}

} // namespace Web
