#pragma once

#include <cstddef>

namespace Engine {

// The bounds every reader of JSON text holds its input to, authored content and stored data alike.
struct JsonLimits {
    // The deepest nesting of arrays and objects a document may have; deeper ones are refused whole.
    static constexpr int MaxNestingDepth = 512;
    // The longest text read: far above any authored file or stored value, small enough to hold in
    // memory.
    static constexpr std::size_t MaxTextBytes = 4 * 1024 * 1024;
};

} // namespace Engine
