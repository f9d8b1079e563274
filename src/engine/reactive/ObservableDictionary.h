#pragma once

#include "engine/reactive/SubscriberList.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Engine {

template <class K, class V>
struct DictionaryChange {
    K key;
    V value;
};

// The listening side of an observable dictionary.
template <class K, class V>
class ReadOnlyObservableDictionary {
public:
    using ChangeAction = typename SubscriberList<DictionaryChange<K, V>>::Action;

    ReadOnlyObservableDictionary(const ReadOnlyObservableDictionary&) = delete;
    ReadOnlyObservableDictionary& operator=(const ReadOnlyObservableDictionary&) = delete;

    std::size_t Count() const { return items_.size(); }
    bool ContainsKey(const K& key) const { return items_.count(key) != 0; }
    const V& At(const K& key) const { return items_.at(key); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    DisposableHandle ObserveAdd(ChangeAction action) const { return added_->Add(std::move(action)); }
    DisposableHandle ObserveRemove(ChangeAction action) const { return removed_->Add(std::move(action)); }
    DisposableHandle ObserveReplace(ChangeAction action) const { return replaced_->Add(std::move(action)); }

protected:
    ReadOnlyObservableDictionary() = default;
    ~ReadOnlyObservableDictionary() = default;

    using ChangeList = SubscriberList<DictionaryChange<K, V>>;
    std::map<K, V> items_;
    std::shared_ptr<ChangeList> added_ = std::make_shared<ChangeList>();
    std::shared_ptr<ChangeList> removed_ = std::make_shared<ChangeList>();
    std::shared_ptr<ChangeList> replaced_ = std::make_shared<ChangeList>();
};

// A keyed collection that reports additions, removals and replacements.
template <class K, class V>
class ObservableDictionary final : public ReadOnlyObservableDictionary<K, V> {
public:
    ObservableDictionary() = default;

    // Adding a key that is already present is a failure, as for any dictionary insertion.
    void Add(const K& key, const V& value) {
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
        it->second = value;
        this->replaced_->Deliver(DictionaryChange<K, V>{key, value});
    }

    bool Remove(const K& key) {
        auto it = this->items_.find(key);
        if (it == this->items_.end())
            return false;
        DictionaryChange<K, V> change{it->first, std::move(it->second)};
        this->items_.erase(it);
        this->removed_->Deliver(change);
        return true;
    }

    void Clear() { this->items_.clear(); }

    const ReadOnlyObservableDictionary<K, V>& ReadOnly() const { return *this; }
};

} // namespace Engine
