#pragma once

#include "engine/core/SlabAllocator.h"
#include "engine/reactive/IDisposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// The delivery core shared by every observable of the facility.
//
// Delivery is synchronous, in subscription order, and re-entrant: a subscriber may end its own or
// another subscription, subscribe a new one, deliver again, or release the list's owner while a
// delivery runs. Subscribers added during a delivery first hear the next one. Delivering allocates
// nothing, touches no shared count and calls nothing but the subscribers' actions.
//
// Ending a subscription costs O(1) amortised: the node is only flagged and counted. Its action is
// released at once outside a delivery, or when the outermost delivery returns. Ended nodes stay in
// place, skipped by delivery, until they are at least half of the list; the list is then compacted in
// one pass, keeping the order of the live ones. Iteration therefore never skips a live subscriber and
// never calls an ended one.
//
// A list has one owner (Ptr). An owner released during a delivery leaves the list to the outermost
// delivery, which frees it on its way out; nodes that outlive the list are told it is gone.
template <class... Args>
class SubscriberList final {
    struct Release;

public:
    using Action = std::function<void(const Args&...)>;
    using Ptr = std::unique_ptr<SubscriberList, Release>;

    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // A new list; lists are made by the thousand on a large board, so they come from the slab pool.
    static Ptr Make() {
        SlabAllocator<SubscriberList> allocator;
        SubscriberList* block = allocator.allocate(1);
        return Ptr(new (block) SubscriberList());
    }

    // skip: deliveries to ignore first; take: deliveries after which the subscription ends (0 = no limit).
    DisposableHandle Add(Action action, int skip = 0, int take = 0) {
        auto node = std::allocate_shared<Node>(SlabAllocator<Node>(), std::move(action), skip, take, *this);
        nodes_.push_back(node);
        // Every node may end within one delivery; room for that is made here, so delivering never allocates.
        if (pending_.capacity() < nodes_.capacity())
            pending_.reserve(nodes_.capacity());
        return node;
    }

    void Deliver(const Args&... args) {
        const std::size_t count = nodes_.size();
        if (count == 0)
            return;
        const DepthGuard guard{*this};
        if (count < kLookAheadFrom) {
            for (std::size_t i = 0; i < count; ++i)
                nodes_[i]->Hear(args...);
        } else {
            // Nodes live apart on the heap; on long lists, asking for the ones a few steps ahead
            // hides the wait for memory.
            for (std::size_t i = 0; i < count; ++i) {
                if (i + kLookAhead < count)
                    Prefetch(nodes_[i + kLookAhead].get());
                nodes_[i]->Hear(args...);
            }
        }
    }

    // Delivers to the newest subscriber alone (the replay of a current value on subscription).
    void DeliverToLast(const Args&... args) {
        if (nodes_.empty())
            return;
        const DepthGuard guard{*this};
        // The list holds the node until the outermost delivery returns.
        nodes_.back()->Hear(args...);
    }

    void EndAll() {
        const DepthGuard guard{*this};
        for (auto& node : nodes_)
            node->End();
    }

    std::size_t Count() const { return nodes_.size() - ended_; }

private:
    SubscriberList() = default;
    ~SubscriberList() {
        for (auto& node : nodes_)
            node->list = nullptr;
    }

    struct Node final : IDisposable {
        Node(Action a, int s, int t, SubscriberList& l)
            : action(std::move(a))
            , skip(s)
            , take(t)
            , list(&l) {
            UpdatePlain();
        }
        void Dispose() override { End(); }
        void Hear(const Args&... args) {
            if (plain) [[likely]]
                action(args...);
            else
                HearCounted(args...);
        }
        void HearCounted(const Args&... args) {
            if (!alive)
                return;
            if (skip > 0) {
                --skip;
                UpdatePlain();
                return;
            }
            if (take > 0 && --take == 0)
                End();
            if (action)
                action(args...);
        }
        void End() {
            if (!alive)
                return;
            alive = false;
            plain = false;
            if (list)
                list->OnNodeEnded(*this);
            else
                Release();
        }
        // Destroying the action may end other subscriptions; it runs after this node's bookkeeping.
        void Release() {
            Action gone = std::move(action);
            action = nullptr;
        }
        // A plain node is heard by calling its action, with nothing to count or check.
        void UpdatePlain() { plain = alive && skip == 0 && take == 0 && action; }

        Action action;
        int skip;
        int take;
        bool alive = true;
        bool plain = false;
        // Null once the list is gone.
        SubscriberList* list;
    };

    // The owner's deleter: a list still delivering is freed by its outermost delivery.
    struct Release {
        void operator()(SubscriberList* list) const noexcept {
            if (list->depth_ > 0)
                list->orphaned_ = true;
            else
                Free(list);
        }
    };

    static void Free(SubscriberList* list) noexcept {
        list->~SubscriberList();
        SlabAllocator<SubscriberList>().deallocate(list, 1);
    }

    // Deliveries, and the release of actions, nest; the outermost one settles what ended meanwhile,
    // also when a subscriber's failure leaves it.
    struct DepthGuard {
        SubscriberList& list;
        explicit DepthGuard(SubscriberList& l)
            : list(l) {
            ++list.depth_;
        }
        // Inline, so a delivery calls nothing of its own when nothing is left to settle.
        [[gnu::always_inline]] inline ~DepthGuard() {
            if (--list.depth_ == 0 && list.Unsettled()) [[unlikely]]
                list.Settle();
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    bool Unsettled() const { return !pending_.empty() || WorthCompacting() || orphaned_; }

    void OnNodeEnded(Node& node) {
        ++ended_;
        if (depth_ > 0) {
            pending_.push_back(&node);
            return;
        }
        const DepthGuard guard{*this};
        node.Release();
    }

    [[gnu::noinline]] void Settle() {
        ++depth_;
        // Releasing may end further subscriptions; they join the queue, oldest first.
        for (std::size_t i = 0; i < pending_.size(); ++i)
            pending_[i]->Release();
        pending_.clear();
        if (WorthCompacting())
            Compact();
        --depth_;
        if (orphaned_)
            Free(this); // nothing of this list is touched after this
    }

    bool WorthCompacting() const { return ended_ > 0 && ended_ * 2 >= nodes_.size(); }

    // Ended nodes hold no action any more, so dropping them runs no subscriber code.
    void Compact() {
        std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->alive; });
        ended_ = 0;
    }

    static constexpr std::size_t kLookAhead = 8;
    // Short lists sit in the cache already.
    static constexpr std::size_t kLookAheadFrom = 256;
    static void Prefetch([[maybe_unused]] const void* address) {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(address);
#endif
    }

    std::vector<std::shared_ptr<Node>> nodes_;
    // Nodes ended during a delivery whose actions are still to be released; the list keeps them alive
    // until the next compaction, which only runs once this is empty.
    std::vector<Node*> pending_;
    std::size_t ended_ = 0;
    int depth_ = 0;
    // The owner let go during a delivery.
    bool orphaned_ = false;
};

} // namespace Engine
