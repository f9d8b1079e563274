#pragma once

#include <string_view>

namespace Engine {

// The UTF-8 byte-order mark some editors put before a text: every text reader skips one at the start.
struct ByteOrderMark {
    static constexpr std::string_view Bytes = "\xEF\xBB\xBF";

    static std::string_view Skip(std::string_view text) {
        return text.substr(0, Bytes.size()) == Bytes ? text.substr(Bytes.size()) : text;
    }
};

} // namespace Engine
