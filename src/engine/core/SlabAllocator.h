#pragma once

#include "engine/core/SlabPool.h"

#include <cstddef>
#include <new>

namespace Engine {

// An allocator over SlabPool: for std::allocate_shared of small shared blocks (a subscription, a
// liveness token: the count and the object then share one slab block) and for short lists.
template <class T>
class SlabAllocator {
public:
    using value_type = T;
    static constexpr bool kOverAligned = alignof(T) > alignof(std::max_align_t);

    SlabAllocator() noexcept = default;
    template <class U>
    SlabAllocator(const SlabAllocator<U>&) noexcept {} // NOLINT: converts like every allocator

    // Blocks too large for a slab go to the heap inside SlabPool; only over-aligned ones bypass it.
    T* allocate(std::size_t n) {
        if constexpr (kOverAligned)
            return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
        else
            return static_cast<T*>(SlabPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if constexpr (kOverAligned)
            ::operator delete (block, std::align_val_t{alignof(T)});
        else
            SlabPool::Free(block, n * sizeof(T));
    }

    friend bool operator==(const SlabAllocator&, const SlabAllocator&) noexcept { return true; }
};

} // namespace Engine
