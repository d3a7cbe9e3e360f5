#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics {

// A broadphase for many small moving objects among fixed ones: the game's balls among the wall parts
// that stand still in their maze's frame.
//
// Every step it finds the pairs afresh, so its cost does not grow with how far the objects moved: the
// moving objects are sorted into a grid of cells as large as the largest of them, and each is tested
// against the objects of its own and the 26 neighbouring cells; the fixed objects sit in a grid of
// their own, built again only when one of them moves, enters or leaves. An axis sweep instead pays for
// every pair of ends that pass each other, and when a maze reverses at full speed every ball moves
// some units through its frame (8-10 ms a step of 500 balls, against 1.4 on average).
//
// Two spheres pair only when their bounds' inscribed spheres overlap (a sphere's bounds are its
// radius plus the contact threshold each side), not when their boxes do: in a packed crowd that
// leaves out the pairs across the boxes' corners, about half, which could never touch.
//
// Fixed objects (static in Bullet's sense) never pair with each other. Pairs are kept in Bullet's
// hashed pair cache, so the pairs that stay keep their contact points from step to step.
class GridBroadphase : public btBroadphaseInterface {
public:
    GridBroadphase();
    ~GridBroadphase() override;
    GridBroadphase(const GridBroadphase&) = delete;
    GridBroadphase& operator=(const GridBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    // Every object is offered to the callbacks (which test the ray or box themselves, as with Bullet's
    // simple broadphase); the game asks neither.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // Ready to serve a new world as a new broadphase would, ids from the first again, keeping the
    // room it has grown. False (and nothing done) while an object is still in.
    bool Reset();

private:
    struct Proxy : btBroadphaseProxy {
        int live = -1;       // index in _live, -1 while free
        bool sphere = false;
        bool fixed = false;  // static: lives in the fixed grid
        uint32_t stamp = 0;  // the last mover tested against it (fixed objects found in two cells)
    };
    struct Cell {
        uint64_t key;
        uint32_t begin, end;  // range of the sorted list
    };

    static bool Overlap(const Proxy& a, const Proxy& b);
    static bool IsFixed(const Proxy& p);
    void BuildFixedGrid();
    void BuildMoverGrid();
    uint64_t FixedKey(int x, int y, int z) const;
    const Cell* Find(const std::vector<Cell>& table, uint64_t key) const;
    static void Index(std::vector<Cell>& table, const std::vector<std::pair<uint64_t, Proxy*>>& sorted);

    btHashedOverlappingPairCache _pairs;
    std::deque<Proxy> _store;   // stable addresses; ids are the slot's place + 1
    size_t _used = 0;           // slots handed out at least once since the last reset
    std::vector<Proxy*> _free;
    std::vector<Proxy*> _live;
    bool _fixedDirty = true;

    float _fixedCell = 4.0f;
    std::vector<std::pair<uint64_t, Proxy*>> _fixedSorted;  // (cell, object), one entry per cell covered
    std::vector<Cell> _fixedTable;
    std::vector<Proxy*> _bigFixed;  // covering too many cells: tested against every mover

    float _moverCell = 1.0f;
    std::vector<std::pair<uint64_t, Proxy*>> _moverSorted;  // (cell of its centre, object)
    std::vector<Cell> _moverTable;
    uint32_t _stamp = 0;
};

}  // namespace engine::physics
