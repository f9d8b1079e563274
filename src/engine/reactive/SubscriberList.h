#pragma once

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
// another subscription, subscribe a new one or deliver again while a delivery runs. Ended nodes are
// only flagged during delivery and swept when the outermost delivery returns, so iteration never
// skips a live subscriber and never calls an ended one. Subscribers added during a delivery first
// hear the next one. Delivering allocates nothing.
template <class... Args>
class SubscriberList : public std::enable_shared_from_this<SubscriberList<Args...>> {
public:
    using Action = std::function<void(const Args&...)>;

    // skip: deliveries to ignore first; take: deliveries after which the subscription ends (0 = no limit).
    DisposableHandle Add(Action action, int skip = 0, int take = 0) {
        auto node = std::make_shared<Node>(std::move(action), skip, take, this->weak_from_this());
        nodes_.push_back(node);
        return node;
    }

    void Deliver(const Args&... args) {
        if (nodes_.empty())
            return;
        auto keepAlive = this->shared_from_this();
        ++depth_;
        struct DepthGuard {
            SubscriberList& list;
            ~DepthGuard() {
                if (--list.depth_ == 0 && list.dirty_)
                    list.Sweep();
            }
        } guard{*this};
        const std::size_t count = nodes_.size();
        for (std::size_t i = 0; i < count && i < nodes_.size(); ++i) {
            Node& node = *nodes_[i];
            if (!node.alive)
                continue;
            if (node.skip > 0) {
                --node.skip;
                continue;
            }
            if (node.take > 0 && --node.take == 0)
                node.End();
            if (node.action)
                node.action(args...);
        }
    }

    // Delivers to the newest subscriber alone (the replay of a current value on subscription).
    void DeliverToLast(const Args&... args) {
        if (nodes_.empty())
            return;
        std::shared_ptr<Node> node = nodes_.back();
        if (!node->alive)
            return;
        if (node->skip > 0) {
            --node->skip;
            return;
        }
        if (node->take > 0 && --node->take == 0)
            node->End();
        if (node->action)
            node->action(args...);
    }

    void EndAll() {
        for (auto& node : nodes_)
            node->alive = false;
        dirty_ = true;
        if (depth_ == 0)
            Sweep();
    }

    std::size_t Count() const {
        std::size_t live = 0;
        for (const auto& node : nodes_)
            live += node->alive ? 1 : 0;
        return live;
    }

private:
    struct Node final : IDisposable {
        Node(Action a, int s, int t, std::weak_ptr<SubscriberList> l)
            : action(std::move(a)), skip(s), take(t), list(std::move(l)) {}
        void Dispose() override { End(); }
        void End() {
            if (!alive)
                return;
            alive = false;
            if (auto owner = list.lock())
                owner->OnNodeEnded();
        }
        Action action;
        int skip;
        int take;
        bool alive = true;
        std::weak_ptr<SubscriberList> list;
    };

    void OnNodeEnded() {
        dirty_ = true;
        if (depth_ == 0)
            Sweep();
    }

    void Sweep() {
        dirty_ = false;
        // Actions of ended nodes are released with the node, outside any delivery.
        std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->alive; });
    }

    std::vector<std::shared_ptr<Node>> nodes_;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace Engine
