#pragma once

namespace Engine {

// An entry added to, removed from or replaced in an observable dictionary.
template <class K, class V>
struct DictionaryChange {
    K key;
    V value;
};

} // namespace Engine
