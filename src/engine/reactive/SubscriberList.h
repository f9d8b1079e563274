#pragma once

#include "engine/core/SlabAllocator.h"
#include "engine/reactive/IDisposable.h"
#include "engine/reactive/Subscriber.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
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
// The actions are held by value in chunks that never move while the list lives (each twice the one
// before), so one that subscribes more while it runs stays where it is. A delivery walks each chunk
// in order; consecutive subscribers whose actions share a type are reached by one typed loop (see
// Subscriber), and the rare ones with deliveries to skip or take left, or ended, one at a time. The
// first chunk holds one subscriber; the list keeps it and that subscriber's typed run (while it is
// plain) beside its counts, so delivering to one subscriber reads the list and calls the run.
//
// Ending a subscription costs O(1) amortised: its handle knows where its subscriber sits, which is
// only marked and counted. Its action is released at once outside a delivery, or when the outermost
// delivery returns. Ended subscribers stay in place, skipped by delivery, until they are at least half
// of the list; the list is then compacted in one pass (outside any delivery), keeping the order of the
// live ones. Iteration therefore never skips a live subscriber and never calls an ended one.
//
// A list has one owner (Ptr). An owner released during a delivery leaves the list to the outermost
// delivery, which frees it on its way out; handles that outlive the list are told it is gone.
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
    DisposableHandle Add(Subscriber<Args...> subscriber, int skip = 0, int take = 0) {
        if (size_ == Capacity())
            Grow();
        Subscriber<Args...>* const place = &At(size_);
        auto node = std::allocate_shared<Node>(SlabAllocator<Node>(), *this, *place);
        Subscriber<Args...>& slot = *std::construct_at(place, std::move(subscriber));
        slot.handle_ = node;
        slot.skip_ = skip;
        slot.take_ = take;
        if (skip != 0 || take != 0)
            slot.ops_ = &slot.ops_->family->counted;
        if (size_++ == 0)
            firstRun_ = slot.DirectRun();
        return node;
    }

    // Inline: one plain subscriber costs the call of its run alone.
    [[gnu::always_inline]] inline void Deliver(const Args&... args) {
        const std::size_t count = size_;
        if (count == 0)
            return;
        const DepthGuard guard{*this};
        Subscriber<Args...>* const first = first_;
        Subscriber<Args...>* const reached = firstRun_(first, first + 1, args...);
        if (count > 1 || reached == first) [[unlikely]]
            DeliverOn(reached, count, args...);
    }

    // Delivers to the newest subscriber alone (the replay of a current value on subscription).
    void DeliverToLast(const Args&... args) {
        if (size_ == 0)
            return;
        const DepthGuard guard{*this};
        Subscriber<Args...>* last = &At(size_ - 1);
        last->ops_->run(last, last + 1, args...);
    }

    void EndAll() {
        const DepthGuard guard{*this};
        for (std::size_t i = 0; i < size_; ++i)
            NodeOf(At(i)).End();
    }

    std::size_t Count() const { return size_ - ended_; }

private:
    SubscriberList() = default;
    // Destroying the actions may end other subscriptions; their handles already know the list is gone.
    ~SubscriberList() {
        for (Cursor at{*this}; at.index < size_; at.Next())
            NodeOf(*at.slot).list = nullptr;
        for (Cursor at{*this}; at.index < size_; at.Next())
            std::destroy_at(at.slot);
    }

    // A subscription's handle: its subscriber in the list (chunks never move), while both live.
    struct Node final : IDisposable {
        Node(SubscriberList& l, Subscriber<Args...>& at)
            : list(&l)
            , slot(&at) {}
        void Dispose() override { End(); }
        void End() {
            if (!alive)
                return;
            alive = false;
            if (list)
                list->OnEnded(*slot);
        }

        // Null once the list is gone.
        SubscriberList* list;
        Subscriber<Args...>* slot;
        bool alive = true;
    };

    // Room for subscribers that never moves; the list makes and destroys those in it (the first
    // size_ places of the list), so a place past them costs nothing.
    class Chunk {
    public:
        explicit Chunk(std::size_t size)
            : size_(size)
            , places_(std::allocator<Subscriber<Args...>>().allocate(size)) {}
        Chunk(Chunk&& other) noexcept
            : size_(other.size_)
            , places_(std::exchange(other.places_, nullptr)) {}
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        Chunk& operator=(Chunk&&) = delete;
        ~Chunk() {
            if (places_)
                std::allocator<Subscriber<Args...>>().deallocate(places_, size_);
        }
        Subscriber<Args...>* Places() const { return places_; }

    private:
        std::size_t size_;
        Subscriber<Args...>* places_;
    };

    // Walks the subscribers in order, chunk by chunk.
    struct Cursor {
        const SubscriberList& list;
        std::size_t index = 0;
        Subscriber<Args...>* slot = list.first_;
        std::size_t chunk = 0;
        // The index the next chunk begins at.
        std::size_t chunkEnd = kFirstChunk;

        // Only while index < the list's size.
        void Next() {
            if (++index != chunkEnd) {
                ++slot;
            } else if (index != list.Capacity()) {
                ++chunk;
                slot = list.chunks_[chunk].Places();
                chunkEnd += ChunkSize(chunk);
            }
        }
    };

    // The rest of a delivery, from the first subscriber the first one's run did not reach.
    [[gnu::noinline]] void DeliverOn(Subscriber<Args...>* first, std::size_t count, const Args&... args) {
        std::size_t begin = 0;
        for (std::size_t chunk = 0; begin < count; ++chunk) {
            if (chunk > 0)
                first = chunks_[chunk].Places();
            const std::size_t size = ChunkSize(chunk);
            Subscriber<Args...>* const last = chunks_[chunk].Places() + std::min(size, count - begin);
            while (first != last)
                first = first->ops_->run(first, last, args...);
            begin += size;
        }
        // The first subscriber may have become plain (its skips used up); the next delivery then
        // reaches it by its run.
        firstRun_ = first_->DirectRun();
    }

    static Node& NodeOf(Subscriber<Args...>& slot) { return static_cast<Node&>(*slot.handle_); }

    // The owner's deleter: a list still delivering is freed by its outermost delivery.
    struct Release {
        void operator()(SubscriberList* list) const noexcept {
            if (list->depth_ > 0) {
                list->orphaned_ = true;
                list->unsettled_ = true;
            } else {
                Free(list);
            }
        }
    };

    static void Free(SubscriberList* list) noexcept {
        list->~SubscriberList();
        SlabAllocator<SubscriberList>().deallocate(list, 1);
    }

    // Deliveries, and the release of actions, nest; the outermost one settles what ended meanwhile,
    // also when a subscriber's failure leaves it. The depth is put back as it was, not counted down:
    // a delivery then waits on memory once, not twice, for the one before it.
    struct DepthGuard {
        SubscriberList& list;
        const int outer;
        explicit DepthGuard(SubscriberList& l)
            : list(l)
            , outer(l.depth_) {
            list.depth_ = outer + 1;
        }
        // Inline, so a delivery calls nothing of its own when nothing is left to settle.
        [[gnu::always_inline]] inline ~DepthGuard() {
            list.depth_ = outer;
            if (outer == 0 && list.unsettled_) [[unlikely]]
                list.Settle();
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    void OnEnded(Subscriber<Args...>& slot) {
        ++ended_;
        slot.ops_ = &slot.ops_->family->ended;
        if (&slot == first_)
            firstRun_ = &Subscriber<Args...>::RunNone;
        if (WorthCompacting())
            unsettled_ = true;
        if (depth_ > 0) {
            pending_.push_back(&slot);
            unsettled_ = true;
            return;
        }
        const DepthGuard guard{*this};
        slot.ReleaseEnded();
    }

    [[gnu::noinline]] void Settle() {
        ++depth_;
        // Releasing may end further subscriptions; they join the queue, oldest first.
        for (std::size_t i = 0; i < pending_.size(); ++i)
            pending_[i]->ReleaseEnded();
        pending_.clear();
        if (WorthCompacting())
            Compact();
        unsettled_ = false;
        --depth_;
        if (orphaned_)
            Free(this); // nothing of this list is touched after this
    }

    bool WorthCompacting() const { return ended_ > 0 && std::size_t{ended_} * 2 >= size_; }

    // Ended subscribers hold no action any more, so dropping them runs no subscriber code. The places
    // from `kept` up to `at` hold no subscriber: a live one moves into the first of them.
    void Compact() {
        Cursor kept{*this};
        for (Cursor at{*this}; at.index < size_; at.Next()) {
            if (at.slot->Released()) {
                std::destroy_at(at.slot);
                continue;
            }
            if (kept.slot != at.slot) {
                std::construct_at(kept.slot, std::move(*at.slot));
                std::destroy_at(at.slot);
                NodeOf(*kept.slot).slot = kept.slot;
            }
            kept.Next();
        }
        size_ = static_cast<std::uint32_t>(kept.index);
        ended_ = 0;
        if (size_ > 0)
            firstRun_ = first_->DirectRun();
    }

    // Chunk k holds kFirstChunk << k subscribers, from index kFirstChunk * (2^k - 1) on.
    static constexpr std::size_t kFirstChunk = 1;
    static std::size_t ChunkSize(std::size_t chunk) { return kFirstChunk << chunk; }
    std::size_t Capacity() const { return ChunkSize(chunks_.size()) - kFirstChunk; }
    Subscriber<Args...>& At(std::size_t index) const {
        const auto chunk = static_cast<std::size_t>(std::bit_width(index / kFirstChunk + 1) - 1);
        return chunks_[chunk].Places()[index - (ChunkSize(chunk) - kFirstChunk)];
    }

    void Grow() {
        if (chunks_.size() == kMaxChunks)
            throw std::length_error("a subscriber list holds at most 2^32 - 1 subscribers");
        chunks_.emplace_back(ChunkSize(chunks_.size()));
        first_ = chunks_.front().Places();
        // Every subscriber may end within one delivery; room for that is made here, so delivering
        // never allocates.
        pending_.reserve(Capacity());
    }

    // The counts are 32 bits wide, so the first chunk and its run fit where a wider count was.
    static constexpr std::size_t kMaxChunks = 32;

    // The first chunk (one subscriber), and the run a delivery calls for it: its typed run while it
    // is plain, else one that reaches nobody.
    Subscriber<Args...>* first_ = nullptr;
    typename Subscriber<Args...>::Run firstRun_ = &Subscriber<Args...>::RunNone;
    std::uint32_t size_ = 0;
    std::uint32_t ended_ = 0;
    int depth_ = 0;
    // Something ended, is worth compacting, or the owner let go during a delivery: the outermost
    // delivery settles it on its way out.
    bool unsettled_ = false;
    // The owner let go during a delivery.
    bool orphaned_ = false;
    std::vector<Chunk> chunks_;
    // Subscribers ended during a delivery whose actions are still to be released; compaction only
    // runs once this is empty, so the places hold.
    std::vector<Subscriber<Args...>*> pending_;
};

// A counted subscriber's delivery: skip, or take one and end at the last, before its action hears it.
template <class... Args>
void Subscriber<Args...>::HearSpecial(const Args&... args) {
    const Family& family = *ops_->family;
    if (ops_ == &family.ended)
        return;
    if (skip_ > 0) {
        if (--skip_ == 0 && take_ == 0)
            ops_ = &family.plain;
        return;
    }
    if (take_ > 0 && --take_ == 0)
        handle_->Dispose();
    if (family.plain.call)
        family.plain.call(*this, args...);
}

} // namespace Engine
