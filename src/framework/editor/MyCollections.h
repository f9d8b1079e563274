#pragma once

#include <iterator>

namespace VessikTools::EditorTools {

class MyCollections {
public:
    // True for no collection at all and for one that yields no element.
    template <class Collection>
    static bool IsNullOrEmpty(const Collection* collection) {
        return collection == nullptr || std::begin(*collection) == std::end(*collection);
    }
};

} // namespace VessikTools::EditorTools
