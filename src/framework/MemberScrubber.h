#pragma once

#include <memory>

namespace Vessik {

// What a BaseBehaviour subclass holds beyond its authored fields: lists, dictionaries and other
// references that its destruction scrubs. Each class names only the members it declares itself.
class MemberScrubber {
public:
    // Empties a list in place (other holders see it empty too), then lets go of it.
    template <class Items>
    void List(std::shared_ptr<Items>& list) {
        if (list)
            list->clear();
        list.reset();
    }
    template <class Entries>
    void Dictionary(std::shared_ptr<Entries>& dictionary) {
        if (dictionary)
            dictionary->clear();
        dictionary.reset();
    }
    // Resets a reference or a value record to its empty value.
    template <class T>
    void Reset(T& member) {
        member = T{};
    }
};

} // namespace Vessik
