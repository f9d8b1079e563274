#include "PageLog.h"

#include <cstdio>

namespace Web {

void PageLog::Write(Engine::LogLevel level, std::string_view text) {
    std::string line(Engine::LogLevelName(level));
    line += ": ";
    line += text;
    // Standard output and error are the console's log and error streams.
    std::FILE* stream = level == Engine::LogLevel::Info ? stdout : stderr;
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
    if (lines_.size() == kKeptLines)
        lines_.pop_front();
    lines_.push_back(std::move(line));
}

} // namespace Web
