/*
 * Keeps a key-ordered map beside three subscriber lists, and leaves changing the map and
 * delivering the changes to a derived class, which alone can reach them.
 */
#pragma once

#include "engine/reactive/DictionaryChange.h"
#include "engine/reactive/SubscriberList.h"

#include <map>
#include <memory>
#include <utility>

namespace Engine {

// The listening side of an observable dictionary.
template <class K, class V>
class ReadOnlyObservableDictionary {
public:
    using ChangeAction = typename SubscriberList<DictionaryChange<K, V>>::Action;

    ReadOnlyObservableDictionary(const ReadOnlyObservableDictionary&) = delete;
    ReadOnlyObservableDictionary& operator=(const ReadOnlyObservableDictionary&) = delete;

    std::size_t Count() const { return items_.size(); }
    bool ContainsKey(const K& key) const { return items_.count(key) != 0; }
    // Throws std::out_of_range when the key is missing; otherwise the reference holds until that
    // entry is erased.
    const V& At(const K& key) const { return items_.at(key); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Entries already present are not replayed. A const dictionary can still be subscribed to,
    // since the constness of the pointer does not extend to its list.
    DisposableHandle ObserveAdd(ChangeAction action) const { return added_->Add(std::move(action)); }
    DisposableHandle ObserveRemove(ChangeAction action) const { return removed_->Add(std::move(action)); }
    DisposableHandle ObserveReplace(ChangeAction action) const { return replaced_->Add(std::move(action)); }

protected:
    ReadOnlyObservableDictionary() = default;
    // Not virtual, hence protected: nobody outside can delete through this base.
    ~ReadOnlyObservableDictionary() = default;

    using ChangeList = SubscriberList<DictionaryChange<K, V>>;
    std::map<K, V> items_;
    typename ChangeList::Ptr added_ = ChangeList::Make();
    typename ChangeList::Ptr removed_ = ChangeList::Make();
    typename ChangeList::Ptr replaced_ = ChangeList::Make();
};

} // namespace Engine
