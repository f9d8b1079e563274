#pragma once

#include "engine/reactive/ReadOnlyObservableList.h"
#include "engine/reactive/SubscriberList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// An ordered collection that reports additions and removals. Elements compare with ==, which for
// the pointers the game keeps here is identity.
template <class T>
class ObservableList final : public ReadOnlyObservableList<T> {
public:
    ObservableList() = default;

    void Add(T value) {
        this->items_.push_back(std::move(value));
        const std::size_t index = this->items_.size() - 1;
        this->added_->Deliver(CollectionChange<T>{index, this->items_[index]});
    }

    bool Remove(const T& value) {
        auto it = std::find(this->items_.begin(), this->items_.end(), value);
        if (it == this->items_.end())
            return false;
        CollectionChange<T> change{static_cast<std::size_t>(it - this->items_.begin()), std::move(*it)};
        this->items_.erase(it);
        this->removed_->Deliver(change);
        return true;
    }

    void Reserve(std::size_t capacity) { this->items_.reserve(capacity); }

    const ReadOnlyObservableList<T>& ReadOnly() const { return *this; }
};

} // namespace Engine
