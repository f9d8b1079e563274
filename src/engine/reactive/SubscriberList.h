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
// another subscription, subscribe a new one or deliver again while a delivery runs. Subscribers added
// during a delivery first hear the next one. Delivering allocates nothing.
//
// Ending a subscription costs O(1) amortised: the node is only flagged and counted. Its action is
// released at once outside a delivery, or when the outermost delivery returns. Ended nodes stay in
// place, skipped by delivery, until they are at least half of the list; the list is then compacted in
// one pass, keeping the order of the live ones. Iteration therefore never skips a live subscriber and
// never calls an ended one.
template <class... Args>
class SubscriberList : public std::enable_shared_from_this<SubscriberList<Args...>> {
public:
    using Action = std::function<void(const Args&...)>;

    // skip: deliveries to ignore first; take: deliveries after which the subscription ends (0 = no limit).
    DisposableHandle Add(Action action, int skip = 0, int take = 0) {
        auto node = std::allocate_shared<Node>(SlabAllocator<Node>(), std::move(action), skip, take,
                                               this->weak_from_this());
        nodes_.push_back(node);
        // Every node may end within one delivery; room for that is made here, so delivering never allocates.
        if (pending_.capacity() < nodes_.capacity())
            pending_.reserve(nodes_.capacity());
        return node;
    }

    void Deliver(const Args&... args) {
        if (nodes_.empty())
            return;
        auto keepAlive = this->shared_from_this();
        DepthGuard guard{*this};
        const std::size_t count = nodes_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Nodes live apart on the heap; on long lists, asking for the ones a few steps ahead
            // hides the wait for memory.
            if (i + kLookAhead < count)
                Prefetch(nodes_[i + kLookAhead].get());
            nodes_[i]->Hear(args...);
        }
    }

    // Delivers to the newest subscriber alone (the replay of a current value on subscription).
    void DeliverToLast(const Args&... args) {
        if (nodes_.empty())
            return;
        auto keepAlive = this->shared_from_this();
        DepthGuard guard{*this};
        std::shared_ptr<Node> node = nodes_.back();
        node->Hear(args...);
    }

    void EndAll() {
        DepthGuard guard{*this};
        for (auto& node : nodes_)
            node->End();
    }

    std::size_t Count() const { return nodes_.size() - ended_; }

    // A new list; lists are made by the thousand on a large board, so they come from the slab pool.
    static std::shared_ptr<SubscriberList> Make() {
        return std::allocate_shared<SubscriberList>(SlabAllocator<SubscriberList>());
    }

private:
    struct Node final : IDisposable {
        Node(Action a, int s, int t, std::weak_ptr<SubscriberList> l)
            : action(std::move(a))
            , skip(s)
            , take(t)
            , list(std::move(l)) {}
        void Dispose() override { End(); }
        void Hear(const Args&... args) {
            if (!alive)
                return;
            if (skip > 0) {
                --skip;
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
            if (auto owner = list.lock())
                owner->OnNodeEnded(*this);
            else
                Release();
        }
        // Destroying the action may end other subscriptions; it runs after this node's bookkeeping.
        void Release() {
            Action gone = std::move(action);
            action = nullptr;
        }

        Action action;
        int skip;
        int take;
        bool alive = true;
        std::weak_ptr<SubscriberList> list;
    };

    // Deliveries, and the release of actions, nest; the outermost one settles what ended meanwhile.
    struct DepthGuard {
        SubscriberList& list;
        explicit DepthGuard(SubscriberList& l)
            : list(l) {
            ++list.depth_;
        }
        ~DepthGuard() {
            if (--list.depth_ == 0)
                list.Settle();
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    void OnNodeEnded(Node& node) {
        ++ended_;
        if (depth_ > 0) {
            pending_.push_back(&node);
            return;
        }
        DepthGuard guard{*this};
        node.Release();
    }

    void Settle() {
        if (pending_.empty() && !WorthCompacting())
            return;
        auto keepAlive = this->weak_from_this().lock();
        ++depth_;
        // Releasing may end further subscriptions; they join the queue, oldest first.
        for (std::size_t i = 0; i < pending_.size(); ++i)
            pending_[i]->Release();
        pending_.clear();
        if (WorthCompacting())
            Compact();
        --depth_;
    }

    bool WorthCompacting() const { return ended_ > 0 && ended_ * 2 >= nodes_.size(); }

    // Ended nodes hold no action any more, so dropping them runs no subscriber code.
    void Compact() {
        std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->alive; });
        ended_ = 0;
    }

    static constexpr std::size_t kLookAhead = 8;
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
};

} // namespace Engine
