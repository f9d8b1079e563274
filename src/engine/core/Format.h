#pragma once

#include "engine/core/FormatArgument.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Writes a pattern's text with its replacement fields filled in, in the forms the game's texts use:
// "{}" (the next argument) or "{N}" (argument N, from 0), each optionally with ":0W" (an integer
// zero-padded to W characters, the sign first) or ":.Pf" (a number with P decimals); "{{" and "}}"
// stand for braces. Numbers without a precision are written as the shortest text that reads back as
// the same value ("0.1", "1e+16", "-0"). A malformed pattern, or one naming an argument it is not
// given, throws std::invalid_argument saying what and where.
std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArgument, sizeof...(Args)> arguments{FormatArgument(args)...};
    return FormatList(pattern, arguments);
}

// The texts (or numbers) of a range in order, separator between each two.
template <class Range>
std::string Join(const Range& range, std::string_view separator) {
    std::string joined;
    bool first = true;
    for (const auto& item : range) {
        if (!first)
            joined += separator;
        first = false;
        joined += Format("{}", item);
    }
    return joined;
}

} // namespace Engine
