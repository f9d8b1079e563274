#pragma once

#include "engine/log/LogLevel.h"

#include <string_view>

namespace Engine {

// Where log lines go: the app writes them out, tests capture them.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

} // namespace Engine
