#pragma once

#include <cstddef>

// Counts heap allocations per thread. Linking this in replaces the global operator new and delete
// (every form), which then count and forward to malloc and free; sanitizer builds support this.
// Blocks taken from the engine's slab pool count as allocations too.
class AllocationCounter {
public:
    // Allocations made by the calling thread since it started.
    static std::size_t ThreadAllocations();

    // The allocations the calling thread makes while the scope lives.
    class Scope {
    public:
        Scope()
            : start_(ThreadAllocations()) {}
        std::size_t Count() const { return ThreadAllocations() - start_; }

    private:
        std::size_t start_;
    };
};
