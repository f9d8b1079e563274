#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

// Log arguments are written the way the game's log lines expect: booleans as "True"/"False",
// enumeration values by name. An enumeration is written through an EnumName(value) function found
// by argument-dependent lookup, declared beside the enumeration.
template <class T>
decltype(auto) ToLogArgument(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) {
        return std::string_view(value ? "True" : "False");
    } else if constexpr (std::is_enum_v<Plain>) {
        return std::string_view(EnumName(value));
    } else {
        return std::forward<T>(value);
    }
}

} // namespace Engine
