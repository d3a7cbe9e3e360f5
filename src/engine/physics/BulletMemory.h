#pragma once

#include <cstdint>

namespace engine::physics {

// Bullet allocates a few small arrays every time a ball starts touching a new group of walls
// (its compound-collision algorithm), a hundred or two per step at 500 balls. This hands Bullet
// blocks from free lists of a few fixed sizes, refilled from the heap in large chunks, so a game
// in steady play takes nothing from the heap per step. Blocks are reused, never returned; larger
// requests go to the heap as before.
//
// Install it before the first Bullet object exists (PhysicsWorld does); later calls do nothing.
// Sanitizer builds keep Bullet on the plain heap so that the sanitizer sees every block.
void InstallBulletMemory();

struct BulletMemoryStats {
    int64_t heapAllocations = 0;  // chunks and large blocks taken from the heap so far
    int64_t blocksInUse = 0;      // blocks Bullet holds now
};
BulletMemoryStats GetBulletMemoryStats();

}  // namespace engine::physics
