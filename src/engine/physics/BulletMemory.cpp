#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::physics {

namespace {

// Every block starts with this header, so a freed pointer tells its size class; 16 bytes keep the
// block as aligned as malloc's.
struct alignas(16) Header {
    uint32_t magic;
    uint32_t sizeClass;  // kLarge: taken from the heap on its own
};
constexpr uint32_t kMagic = 0x5b177e11u;
constexpr uint32_t kLarge = 0xffffffffu;
constexpr std::array<size_t, 7> kClassSizes{64, 128, 256, 512, 1024, 2048, 4096};  // header included
constexpr size_t kChunkBytes = 256 * 1024;

struct Pool {
    std::array<void*, kClassSizes.size()> freeList{};  // each free block holds the next one
    char* chunk = nullptr;  // the chunk being carved, and what is left of it
    size_t chunkLeft = 0;
    BulletMemoryStats stats;
};

Pool& ThePool() {
    static Pool pool;  // lives until exit: Bullet objects may be freed by static destructors
    return pool;
}

[[maybe_unused]] void* Allocate(size_t size) {
    Pool& pool = ThePool();
    const size_t total = size + sizeof(Header);
    uint32_t c = 0;
    while (c < kClassSizes.size() && kClassSizes[c] < total) ++c;
    Header* header = nullptr;
    if (c == kClassSizes.size()) {
        header = static_cast<Header*>(std::malloc(total));
        if (!header) return nullptr;
        ++pool.stats.heapAllocations;
        c = kLarge;
    } else if (void* block = pool.freeList[c]) {
        pool.freeList[c] = *static_cast<void**>(block);
        header = static_cast<Header*>(block);
    } else {
        if (pool.chunkLeft < kClassSizes[c]) {
            // The tail of the old chunk is left unused: a few kilobytes at most, once per chunk.
            char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
            if (!chunk) return nullptr;
            pool.chunk = chunk;
            pool.chunkLeft = kChunkBytes;
            ++pool.stats.heapAllocations;
        }
        header = reinterpret_cast<Header*>(pool.chunk);
        pool.chunk += kClassSizes[c];
        pool.chunkLeft -= kClassSizes[c];
    }
    header->magic = kMagic;
    header->sizeClass = c;
    ++pool.stats.blocksInUse;
    return header + 1;
}

[[maybe_unused]] void Free(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->magic != kMagic) {  // not one of ours (handed out before the install): the heap's
        std::free(p);
        return;
    }
    Pool& pool = ThePool();
    --pool.stats.blocksInUse;
    header->magic = 0;
    if (header->sizeClass == kLarge) {
        std::free(header);
        return;
    }
    void*& head = pool.freeList[header->sizeClass];
    *reinterpret_cast<void**>(header) = head;
    head = header;
}

}  // namespace

void InstallBulletMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        btAlignedAllocSetCustom(&Allocate, &Free);
        return true;
    }();
    (void)installed;
#endif
}

BulletMemoryStats GetBulletMemoryStats() { return ThePool().stats; }

}  // namespace engine::physics
