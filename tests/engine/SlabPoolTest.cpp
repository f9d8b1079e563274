/*
 * Exercises the pool that hands out raw memory blocks by size: that blocks don't overlap, that
 * freed ones are reused, that empty slabs are returned, and that two threads can use it at once.
 * The pool is shared by the whole process, so tests compare slab counts with a reading taken at
 * their start. Some builds take blocks from the heap instead; checks that only hold for slabs ask
 * UsesSlabs first.
 */
#include "engine/core/SlabPool.h"
#include "engine/core/Runtime.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::SlabPool;

// The size travels with the address because Free must be told the size that was asked for.
struct Block {
    void* at;
    std::size_t bytes;
};

// Enough blocks of one size to fill several slabs.
std::vector<Block> Take(std::size_t bytes, std::size_t count) {
    std::vector<Block> blocks;
    blocks.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back({SlabPool::Allocate(bytes), bytes});
    return blocks;
}

void GiveBack(const std::vector<Block>& blocks) {
    for (const Block& b : blocks)
        SlabPool::Free(b.at, b.bytes);
}

TEST(SlabPool, BlocksOfEverySizeAreDistinctAlignedAndWholeAndFreedOnesAreReused) {
    std::vector<Block> blocks;
    // Neighbouring sizes such as 16 and 17, or 511, 512 and 513, are included to catch errors at a
    // rounding edge. With 300 of each there are 3000 blocks.
    for (std::size_t bytes : {1u, 8u, 16u, 17u, 100u, 304u, 511u, 512u, 513u, 4096u})
        for (int i = 0; i < 300; ++i)
            blocks.push_back({SlabPool::Allocate(bytes), bytes});
    std::set<std::uintptr_t> addresses;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(blocks[i].at);
        EXPECT_EQ(address % alignof(std::max_align_t), 0u) << blocks[i].bytes << " bytes";
        addresses.insert(address);
        // Every byte is the block's own: a neighbour's fill below must not show through.
        std::memset(blocks[i].at, static_cast<int>(i % 251), blocks[i].bytes);
    }
    EXPECT_EQ(addresses.size(), blocks.size());
    // Runs only after all blocks have been filled, so a later fill that spilled over shows up in
    // the first or last byte. Marks repeat every 251 blocks, which keeps them within a byte.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].at);
        EXPECT_EQ(bytes[0], i % 251);
        EXPECT_EQ(bytes[blocks[i].bytes - 1], i % 251) << blocks[i].bytes << " bytes";
    }
    if (SlabPool::UsesSlabs()) {
        void* freed = blocks[5].at;
        SlabPool::Free(freed, blocks[5].bytes);
        blocks[5].at = SlabPool::Allocate(blocks[5].bytes);
        EXPECT_EQ(blocks[5].at, freed) << "the block just freed is the next one of its size";
    }
    GiveBack(blocks);
}

TEST(SlabPool, SlabsGoBackOnceAllTheirBlocksAreFree) {
    if (!SlabPool::UsesSlabs())
        GTEST_SKIP() << "this build takes every block from the heap";
    const std::size_t before = SlabPool::SlabCount();
    const auto blocks = Take(208, 2000); // about 300 blocks a slab
    // 2000 blocks at about 300 a slab need nearly seven slabs, so six more is a cautious minimum.
    EXPECT_GE(SlabPool::SlabCount(), before + 6);
    // Freed in an order unlike the one they were taken in, so slabs empty at different times.
    std::vector<Block> odd, even;
    // With the odd ones freed, the blocks taken between them still hold their slabs; those empty
    // only as the even ones go.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        (i % 2 ? odd : even).push_back(blocks[i]);
    GiveBack(odd);
    GiveBack(even);
    EXPECT_LE(SlabPool::SlabCount(), before + 1) << "only the last slab of the size is kept";
}

// A worker may end a subscription while the main thread builds: blocks taken and freed on two threads
// at once stay whole and distinct.
TEST(SlabPool, TwoThreadsTakeAndFreeBlocksOfOneSizeAtOnce) {
    std::latch start(2);
    auto churn = [&start](unsigned char mark) {
        // Holds each thread until both have arrived, so their rounds overlap.
        start.arrive_and_wait();
        std::vector<Block> kept;
        for (int round = 0; round < 4000; ++round) {
            auto blocks = Take(48, 200);
            for (const Block& b : blocks)
                std::memset(b.at, mark, b.bytes);
            for (const Block& b : blocks)
                if (static_cast<const unsigned char*>(b.at)[47] != mark)
                    return false;
            // One block a round stays taken, up to 4000 in a thread, so the free blocks keep
            // changing from round to round. It must leave the list first, or it would be freed
            // twice.
            kept.push_back(blocks.back());
            blocks.pop_back();
            GiveBack(blocks);
        }
        GiveBack(kept);
        return true;
    };
    bool workerWhole = false;
    std::thread worker([&] { workerWhole = churn(0xA5); });
    const bool mainWhole = churn(0x5A);
    // Joining first makes the worker's plain bool ready to read here.
    worker.join();
    EXPECT_TRUE(mainWhole);
    EXPECT_TRUE(workerWhole);
}

TEST(SlabPool, ABoardOfObjectsAndSubscriptionsHandsBackItsSlabsAndIsCounted) {
    Engine::Runtime runtime;
    // Declared outside the inner block so that it outlives the scene, whose objects hold
    // subscriptions to it.
    Engine::Subject<int> ticks;
    const std::size_t before = SlabPool::SlabCount();
    AllocationCounter::Scope counted;
    {
        Engine::Scene scene;
        for (int i = 0; i < 3000; ++i) {
            Engine::GameObject* spot = scene.CreateGameObject("spot " + std::to_string(i));
            Engine::GameObject* part = scene.CreateGameObject("part", &spot->GetTransform());
            part->Bind(ticks.Subscribe([](int) {}));
            if (i % 3 == 0)
                Engine::Object::Destroy(part);
        }
        // No frame is stepped here, so the 1000 destroyed parts are freed by hand.
        scene.FreeDestroyed();
        if (SlabPool::UsesSlabs()) {
            EXPECT_GT(SlabPool::SlabCount(), before + 10);
        }
    }
    // Each round makes at least three: the spot, its part and the subscription.
    EXPECT_GE(counted.Count(), 3u * 3000u) << "objects and their subscriptions are allocations";
    EXPECT_LE(SlabPool::SlabCount(), before + 8) << "what is left is one slab of each size used";
}

} // namespace
