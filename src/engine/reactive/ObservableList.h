#pragma once

#include "engine/reactive/SubscriberList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A change of an observable collection: the element and where it was.
template <class T>
struct CollectionChange {
    std::size_t index;
    T value;
};

template <class T>
class ObservableList;

// The listening side of an observable list: membership, count, and change notifications.
template <class T>
class ReadOnlyObservableList {
public:
    using ChangeAction = typename SubscriberList<CollectionChange<T>>::Action;

    ReadOnlyObservableList(const ReadOnlyObservableList&) = delete;
    ReadOnlyObservableList& operator=(const ReadOnlyObservableList&) = delete;

    bool Contains(const T& value) const { return std::find(items_.begin(), items_.end(), value) != items_.end(); }
    std::size_t Count() const { return items_.size(); }
    const T& operator[](std::size_t index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    DisposableHandle ObserveAdd(ChangeAction action) const { return added_->Add(std::move(action)); }
    DisposableHandle ObserveRemove(ChangeAction action) const { return removed_->Add(std::move(action)); }

protected:
    ReadOnlyObservableList() = default;
    ~ReadOnlyObservableList() = default;

    std::vector<T> items_;
    std::shared_ptr<SubscriberList<CollectionChange<T>>> added_ =
        std::make_shared<SubscriberList<CollectionChange<T>>>();
    std::shared_ptr<SubscriberList<CollectionChange<T>>> removed_ =
        std::make_shared<SubscriberList<CollectionChange<T>>>();
};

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
