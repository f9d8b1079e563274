/*
 * Offers reads of a vector and subscriptions to its additions and removals, while a derived class
 * does the changing and the delivering.
 */
#pragma once

#include "engine/reactive/CollectionChange.h"
#include "engine/reactive/SubscriberList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// The listening side of an observable list: membership, count, and change notifications.
template <class T>
class ReadOnlyObservableList {
public:
    using ChangeAction = typename SubscriberList<CollectionChange<T>>::Action;

    ReadOnlyObservableList(const ReadOnlyObservableList&) = delete;
    ReadOnlyObservableList& operator=(const ReadOnlyObservableList&) = delete;

    // Scans from the front with T's ==, so the cost grows with the count and duplicates stop it at
    // the first match.
    bool Contains(const T& value) const {
        return std::find(items_.begin(), items_.end(), value) != items_.end();
    }
    std::size_t Count() const { return items_.size(); }
    // Checked, unlike a vector's own operator[]: with 3 items, index 3 throws std::out_of_range.
    const T& operator[](std::size_t index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    DisposableHandle ObserveAdd(ChangeAction action) const { return added_->Add(std::move(action)); }
    DisposableHandle ObserveRemove(ChangeAction action) const { return removed_->Add(std::move(action)); }

protected:
    ReadOnlyObservableList() = default;
    ~ReadOnlyObservableList() = default;

    // Growth may move the items, which invalidates references and iterators handed out earlier.
    std::vector<T> items_;
    // Made with the object, so ObserveAdd needs no null check.
    typename SubscriberList<CollectionChange<T>>::Ptr added_ = SubscriberList<CollectionChange<T>>::Make();
    typename SubscriberList<CollectionChange<T>>::Ptr removed_ = SubscriberList<CollectionChange<T>>::Make();
};

} // namespace Engine
