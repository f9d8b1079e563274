/*
 * Global new and delete are replaced so that each request bumps a per-thread counter before memory
 * is taken from malloc or aligned_alloc. The throwing forms call one of two allocators directly,
 * and the nothrow forms run the same allocators through a wrapper that turns exceptions into null.
 * Releases go to free and leave the counter alone, so the total only grows and callers compare two
 * readings taken on one thread.
 */
#include "support/AllocationCounter.h"

#include "engine/core/SlabPool.h"

#include <cstdlib>
#include <new>

namespace {

// A plain integer with a constant initial value needs no heap memory of its own, so touching it
// inside operator new cannot recurse.
thread_local std::size_t allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which the loop below would take for exhaustion.
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* memory = std::malloc(size))
            return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        // The handler must free memory, install another handler, throw or end the program; if it
        // just returns without change, the loop retries forever.
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    // Counted once per request, before the outcome is known, so retries add nothing and a failed
    // request still counts.
    ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    size = size == 0 ? align : (size + align - 1) / align * align;
    for (;;) {
        if (void* memory = std::aligned_alloc(align, size))
            return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

template <class F>
void* NoThrow(F&& allocate) noexcept {
    // Catches whatever a new handler throws as well as bad_alloc, since an exception leaving a
    // noexcept function would terminate the program.
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

std::size_t AllocationCounter::ThreadAllocations() {
    return allocations + Engine::SlabPool::ThreadBlockCount();
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}

// One free serves all the delete forms because it accepts blocks from both malloc and
// aligned_alloc.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
