#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

// Bullet's allocations in steady play come and go in small sizes; once the pool has grown to the
// most blocks in use at once, the same pattern again takes nothing from the heap, and every block
// is aligned and writable in full, small and large alike.
TEST(BulletMemoryTest, SteadyUseTakesNothingFromTheHeap) {
    InstallBulletMemory();
    auto round = [] {
        std::vector<void*> blocks;
        for (int i = 0; i < 2000; ++i) {
            const size_t size = static_cast<size_t>(8 + (i * 37) % 3000);  // up to the largest class
            void* p = btAlignedAlloc(size, 16);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            std::memset(p, 0xab, size);
            blocks.push_back(p);
        }
        for (void* p : blocks) btAlignedFree(p);
    };
    round();
    const BulletMemoryStats before = GetBulletMemoryStats();
    for (int k = 0; k < 5; ++k) round();
    const BulletMemoryStats after = GetBulletMemoryStats();
    EXPECT_EQ(after.heapAllocations, before.heapAllocations);
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);

    // A block larger than every class goes to the heap each time, and comes back whole.
    void* big = btAlignedAlloc(100000, 16);
    std::memset(big, 0xcd, 100000);
    btAlignedFree(big);
    EXPECT_EQ(GetBulletMemoryStats().heapAllocations, after.heapAllocations + 1);
}

}  // namespace
}  // namespace engine::physics
