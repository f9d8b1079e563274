#include "engine/core/SlabPool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SPOTFIGHT_SLABS_USE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPOTFIGHT_SLABS_USE_HEAP 1
#endif
#endif

namespace Engine {

#if defined(SPOTFIGHT_SLABS_USE_HEAP)

void* SlabPool::Allocate(std::size_t bytes) {
    return ::operator new(bytes);
}

void SlabPool::Free(void* block, std::size_t /*bytes*/) noexcept {
    ::operator delete(block);
}

bool SlabPool::UsesSlabs() {
    return false;
}

std::size_t SlabPool::SlabCount() {
    return 0;
}

std::size_t SlabPool::ThreadBlockCount() {
    return 0;
}

#else

namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kStep = 16;
constexpr std::size_t kSizes = SlabPool::Largest / kStep;

struct FreeBlock {
    FreeBlock* next;
};

// The head of a slab; its blocks follow it. Found from any of its blocks by rounding the block's
// address down to the slab size, since slabs are aligned to it.
struct Slab {
    Slab* prev;
    Slab* next;
    FreeBlock* free;
    std::byte* unused; // blocks from here on were never handed out
    std::byte* end;
    std::uint32_t live;
    std::uint32_t size;
    bool hasRoom; // on its size's list of slabs with room
};

constexpr std::size_t kFirstBlock = (sizeof(Slab) + kStep - 1) / kStep * kStep;

// Slabs with room first; a full slab leaves the list and comes back when one of its blocks is freed.
struct SizeClass {
    Slab* withRoom;
    std::size_t slabs;
};

// Plain data with constant initialisation, so it is ready before any static object uses it and
// is never torn down before one frees into it.
struct Pool {
    SizeClass sizes[kSizes];
    std::size_t slabs;
    std::atomic_flag busy;
};

constinit Pool pool{};
thread_local std::size_t threadBlocks = 0;

// The engine runs on one thread, but a worker may still end a subscription; a flag taken without
// waiting in the common case keeps the lists whole.
class Lock {
public:
    Lock() {
        while (pool.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { pool.busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

std::size_t SizeIndex(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kStep;
}

Slab* SlabOf(void* block) {
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

void Link(SizeClass& sizeClass, Slab* slab) {
    slab->prev = nullptr;
    slab->next = sizeClass.withRoom;
    if (slab->next)
        slab->next->prev = slab;
    sizeClass.withRoom = slab;
    slab->hasRoom = true;
}

void Unlink(SizeClass& sizeClass, Slab* slab) {
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        sizeClass.withRoom = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->hasRoom = false;
}

Slab* NewSlab(SizeClass& sizeClass, std::size_t blockSize) {
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* bytes = static_cast<std::byte*>(memory);
    auto* slab = ::new (memory) Slab{nullptr,
                                     nullptr,
                                     nullptr,
                                     bytes + kFirstBlock,
                                     bytes + kSlabBytes,
                                     0,
                                     static_cast<std::uint32_t>(blockSize),
                                     false};
    Link(sizeClass, slab);
    ++sizeClass.slabs;
    ++pool.slabs;
    return slab;
}

bool Full(const Slab& slab) {
    return slab.free == nullptr && static_cast<std::size_t>(slab.end - slab.unused) < slab.size;
}

} // namespace

void* SlabPool::Allocate(std::size_t bytes) {
    if (bytes > Largest)
        return ::operator new(bytes);
    const std::size_t index = SizeIndex(bytes);
    Lock lock;
    SizeClass& sizeClass = pool.sizes[index];
    Slab* slab = sizeClass.withRoom ? sizeClass.withRoom : NewSlab(sizeClass, (index + 1) * kStep);
    void* block;
    if (slab->free) {
        block = slab->free;
        slab->free = slab->free->next;
    } else {
        block = slab->unused;
        slab->unused += slab->size;
    }
    ++slab->live;
    if (Full(*slab))
        Unlink(sizeClass, slab);
    ++threadBlocks;
    return block;
}

void SlabPool::Free(void* block, std::size_t bytes) noexcept {
    if (block == nullptr)
        return;
    if (bytes > Largest) {
        ::operator delete(block);
        return;
    }
    Lock lock;
    Slab* slab = SlabOf(block);
    SizeClass& sizeClass = pool.sizes[SizeIndex(slab->size)];
    slab->free = ::new (block) FreeBlock{slab->free};
    --slab->live;
    if (!slab->hasRoom)
        Link(sizeClass, slab);
    if (slab->live == 0 && sizeClass.slabs > 1) {
        Unlink(sizeClass, slab);
        --sizeClass.slabs;
        --pool.slabs;
        std::free(slab);
    }
}

bool SlabPool::UsesSlabs() {
    return true;
}

std::size_t SlabPool::SlabCount() {
    Lock lock;
    return pool.slabs;
}

std::size_t SlabPool::ThreadBlockCount() {
    return threadBlocks;
}

#endif

} // namespace Engine
