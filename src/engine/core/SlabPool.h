#pragma once

#include <cstddef>

namespace Engine {

// Memory for the engine's many small, short-lived blocks: scene objects, components, subscriptions
// and liveness tokens. A board of ten thousand spots holds about a million of them; taking them
// from the general heap one by one made building and tearing down a board cost more in the heap
// than in the game.
//
// Blocks are grouped by size (16-byte steps up to Largest) into 64 KB slabs, so a template's copy
// lies together in memory and freeing a block is a push onto its slab's list. A slab whose blocks
// are all free goes back to the heap, except the last one of its size. Larger blocks go to the heap.
// Builds with AddressSanitizer use the heap for every block, so it still sees each one.
class SlabPool {
public:
    static constexpr std::size_t Largest = 512;

    // Never null; throws std::bad_alloc like operator new.
    static void* Allocate(std::size_t bytes);
    // `bytes` is what was asked of Allocate for this block.
    static void Free(void* block, std::size_t bytes) noexcept;

    // Whether blocks come from slabs (false in builds with AddressSanitizer).
    static bool UsesSlabs();
    // Slabs held now, of every size (for tests and benchmarks).
    static std::size_t SlabCount();
    // Blocks the calling thread has taken from slabs since it started, so that a count of heap
    // allocations can include them.
    static std::size_t ThreadBlockCount();
};

} // namespace Engine
