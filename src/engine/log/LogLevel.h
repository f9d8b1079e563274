/*
 * Defines the log severities and their lower-case names; a value outside the enumeration reads as
 * "info".
 */
#pragma once

#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

constexpr std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

} // namespace Engine
