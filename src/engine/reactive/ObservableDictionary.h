/*
 * Stores entries by key and tells subscribers about additions, replacements and single removals.
 * Each of these changes the map first and delivers afterwards, so a subscriber that reads the
 * dictionary sees the new state.
 */
#pragma once

#include "engine/reactive/ReadOnlyObservableDictionary.h"
#include "engine/reactive/SubscriberList.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Engine {

// A keyed collection that reports additions, removals and replacements.
template <class K, class V>
class ObservableDictionary final : public ReadOnlyObservableDictionary<K, V> {
public:
    ObservableDictionary() = default;

    // Adding a key that is already present is a failure, as for any dictionary insertion.
    void Add(const K& key, const V& value) {
        // A duplicate key throws before any delivery and leaves the stored value untouched.
        if (!this->items_.emplace(key, value).second)
            throw std::invalid_argument("An item with the same key has already been added.");
        this->added_->Deliver(DictionaryChange<K, V>{key, value});
    }

    void Set(const K& key, const V& value) {
        auto it = this->items_.find(key);
        if (it == this->items_.end()) {
            Add(key, value);
            return;
        }
        // Values are not compared, so setting an equal one still counts as a replacement.
        it->second = value;
        this->replaced_->Deliver(DictionaryChange<K, V>{key, value});
    }

    bool Remove(const K& key) {
        auto it = this->items_.find(key);
        if (it == this->items_.end())
            return false;
        // The entry is saved before the erase destroys it; subscribers then receive the old value
        // while the key is already absent.
        DictionaryChange<K, V> change{it->first, std::move(it->second)};
        this->items_.erase(it);
        this->removed_->Deliver(change);
        return true;
    }

    void Clear() { this->items_.clear(); }

    const ReadOnlyObservableDictionary<K, V>& ReadOnly() const { return *this; }
};

} // namespace Engine
