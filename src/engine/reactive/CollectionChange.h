#pragma once

#include <cstddef>

namespace Engine {

// A change of an observable collection: the element and where it was.
template <class T>
struct CollectionChange {
    std::size_t index;
    T value;
};

} // namespace Engine
