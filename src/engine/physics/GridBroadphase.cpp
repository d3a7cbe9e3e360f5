/*
 * Finds which physics objects may touch, as Bullet's broadphase, by sorting objects into two
 * hashed grids. Proxies are marked fixed (static objects) or movers, and two fixed ones are never
 * paired. Creating, destroying, moving or re-flagging a fixed proxy sets _fixedDirty;
 * calculateOverlappingPairs then rebuilds the fixed grid, while the mover grid is rebuilt on each
 * call. That call drops parted pairs from _pairs, then adds overlaps of movers with movers and
 * with fixed objects. Ray and box queries walk _live instead, so they don't depend on the grids
 * being current.
 */
#include "engine/physics/GridBroadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::physics {

namespace {

// Cannot equal a packed key: three 21-bit fields fill bits 0 to 62, so bit 63 of a key is 0.
constexpr uint64_t kEmpty = std::numeric_limits<uint64_t>::max();
constexpr int kCoordBits = 21;
constexpr int kCoordOffset = 1 << (kCoordBits - 1);
// A fixed object covering more cells than this (a floor under everything) is tested against every
// mover instead.
constexpr int64_t kMaxCellsPerFixed = 4096;

// The clamp stops two short of the range's ends, so that a neighbour one cell away still fits 21
// bits in Key. Objects beyond the range share the border cells; Overlap still tells them apart.
int CellOf(float v, float cell) {
    const float c = std::floor(v / cell);
    return static_cast<int>(std::clamp(c, static_cast<float>(-kCoordOffset + 2), static_cast<float>(kCoordOffset - 2)));
}

// Packs x, y, z from the high bits down, each shifted by kCoordOffset to be non-negative: cell -1
// becomes 1048575. Sorting by key therefore sorts by x, then y, then z.
uint64_t Key(int x, int y, int z) {
    const auto u = [](int v) { return static_cast<uint64_t>(v + kCoordOffset); };
    return (u(x) << (2 * kCoordBits)) | (u(y) << kCoordBits) | u(z);
}

// Tables index by the low bits, where a bare key holds just z. The shifts bring the x and y bits
// down, so cells that differ only in those spread out too.
uint64_t Hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

float MaxExtent(const btBroadphaseProxy& p) {
    const btVector3 e = p.m_aabbMax - p.m_aabbMin;
    return std::max({e.x(), e.y(), e.z()});
}

}  // namespace

GridBroadphase::GridBroadphase() = default;
GridBroadphase::~GridBroadphase() = default;

// Kinematic objects without Bullet's static flag count as movers, and so does a proxy with no
// client object.
bool GridBroadphase::IsFixed(const Proxy& p) {
    const auto* object = static_cast<const btCollisionObject*>(p.m_clientObject);
    return object && object->isStaticObject();
}

// Spheres get a tighter test than their boxes: the box side is the diameter, so reach is the sum
// of the radii. With boxes of side 1 and centres (0.9, 0.9, 0) apart, the boxes overlap but 1.62 >
// 1, so no pair is made. Touching counts as overlap in both tests.
bool GridBroadphase::Overlap(const Proxy& a, const Proxy& b) {
    if (a.sphere && b.sphere) {
        const btVector3 d = (a.m_aabbMin + a.m_aabbMax - b.m_aabbMin - b.m_aabbMax) * 0.5f;
        const float reach = (MaxExtent(a) + MaxExtent(b)) * 0.5f;
        return d.length2() <= reach * reach;
    }
    return a.m_aabbMin.x() <= b.m_aabbMax.x() && b.m_aabbMin.x() <= a.m_aabbMax.x() &&
           a.m_aabbMin.y() <= b.m_aabbMax.y() && b.m_aabbMin.y() <= a.m_aabbMax.y() &&
           a.m_aabbMin.z() <= b.m_aabbMax.z() && b.m_aabbMin.z() <= a.m_aabbMax.z();
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* /*dispatcher*/) {
    Proxy* p;
    if (!_free.empty()) {
        p = _free.back();
        _free.pop_back();
    } else {
        // The right side is evaluated before the element is added, so the id equals the proxy's
        // index in _store. A recycled proxy keeps its id. _live and _free hold pointers into
        // _store, so growing it must not move elements.
        if (_used == _store.size()) _store.emplace_back().m_uniqueId = static_cast<int>(_store.size());
        p = &_store[_used++];
    }
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->sphere = shapeType == SPHERE_SHAPE_PROXYTYPE;
    p->fixed = IsFixed(*p);
    // _stamp is never 0 while movers are being tested, so 0 means not yet visited.
    p->stamp = 0;
    p->live = static_cast<int>(_live.size());
    _live.push_back(p);
    if (p->fixed) _fixedDirty = true;
    return p;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    // Pairs go first, while the proxy is still intact; the cache must not keep pointers to a proxy
    // that can be handed out again.
    _pairs.removeOverlappingPairsContainingProxy(p, dispatcher);
    // Constant-time removal: the last entry fills the gap. Destroying C in [A B C D E] leaves [A B
    // E D] with E's live at 2. If p is itself the last, the steps still hold because p->live is
    // set to -1 only afterwards.
    Proxy* last = _live.back();
    _live[static_cast<size_t>(p->live)] = last;
    last->live = p->live;
    _live.pop_back();
    p->live = -1;
    p->m_clientObject = nullptr;
    // The fixed grid still points at this proxy until it is rebuilt.
    if (p->fixed) _fixedDirty = true;
    _free.push_back(p);
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    // Rewriting a fixed object with unchanged bounds keeps the grid, sparing a rebuild. Movers
    // need no flag.
    if (p->fixed && (p->m_aabbMin != aabbMin || p->m_aabbMax != aabbMax)) _fixedDirty = true;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::rayTest(const btVector3& /*rayFrom*/, const btVector3& /*rayTo*/,
                             btBroadphaseRayCallback& rayCallback, const btVector3& /*aabbMin*/,
                             const btVector3& /*aabbMax*/) {
    // No culling by the ray: the callback gets each live proxy and must do its own test.
    for (Proxy* p : _live) rayCallback.process(p);
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback) {
    for (Proxy* p : _live) {
        if (TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
    }
}

// Refuses while proxies are live. Otherwise slots are handed out from index 0 again, so the same
// sequence of creations gets the same ids, and with them the same sort order, as the first time.
bool GridBroadphase::Reset() {
    if (!_live.empty()) return false;
    _free.clear();
    _used = 0;
    _fixedDirty = true;
    _stamp = 0;
    for (Proxy& p : _store) p.stamp = 0;
    return true;
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    const float big = std::numeric_limits<float>::max();
    // Starts inside out, so the first proxy sets both corners; with no proxies the result is a
    // zero box at the origin.
    aabbMin.setValue(big, big, big);
    aabbMax.setValue(-big, -big, -big);
    for (const Proxy* p : _live) {
        aabbMin.setMin(p->m_aabbMin);
        aabbMax.setMax(p->m_aabbMax);
    }
    if (_live.empty()) aabbMin = aabbMax = btVector3(0, 0, 0);
}

// --- The grids -----------------------------------------------------------------------------------

void GridBroadphase::Index(std::vector<Cell>& table, const std::vector<std::pair<uint64_t, Proxy*>>& sorted) {
    size_t cells = 0;
    for (size_t i = 0; i < sorted.size(); ++i) cells += (i == 0 || sorted[i].first != sorted[i - 1].first) ? 1 : 0;
    // A power of two lets a mask replace the modulo, and at least half the slots stay empty: 20
    // cells give 64 slots, 3 cells give 16.
    const size_t size = std::bit_ceil(std::max<size_t>(16, cells * 2));
    table.assign(size, Cell{kEmpty, 0, 0});
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j].first == sorted[i].first) ++j;
        size_t slot = Hash(sorted[i].first) & (size - 1);
        while (table[slot].key != kEmpty) slot = (slot + 1) & (size - 1);
        table[slot] = Cell{sorted[i].first, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
        i = j;
    }
}

// Follows the same linear probing as Index. The table must have been through Index once; the empty
// slots it leaves are what ends the loop for an absent key.
const GridBroadphase::Cell* GridBroadphase::Find(const std::vector<Cell>& table, uint64_t key) const {
    const size_t mask = table.size() - 1;
    for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
        if (table[slot].key == key) return &table[slot];
        if (table[slot].key == kEmpty) return nullptr;
    }
}

void GridBroadphase::BuildFixedGrid() {
    _fixedDirty = false;
    _fixedSorted.clear();
    _bigFixed.clear();
    // Cells about as large as the fixed objects are, on average.
    double extent = 0;
    int count = 0;
    for (const Proxy* p : _live) {
        if (!p->fixed) continue;
        extent += MaxExtent(*p);
        ++count;
    }
    // Extents of 1, 1 and 4 give cells of 2. The limits keep tiny or huge objects from driving the
    // cell size to extremes.
    _fixedCell = count > 0 ? std::clamp(static_cast<float>(extent / count), 0.5f, 64.0f) : 4.0f;
    for (Proxy* p : _live) {
        if (!p->fixed) continue;
        const int x0 = CellOf(p->m_aabbMin.x(), _fixedCell), x1 = CellOf(p->m_aabbMax.x(), _fixedCell);
        const int y0 = CellOf(p->m_aabbMin.y(), _fixedCell), y1 = CellOf(p->m_aabbMax.y(), _fixedCell);
        const int z0 = CellOf(p->m_aabbMin.z(), _fixedCell), z1 = CellOf(p->m_aabbMax.z(), _fixedCell);
        // The 64-bit first factor makes the whole product 64-bit. With cells of 2, a floor from
        // -100 to 100 in x and z and 0 to 1 in y covers 101 * 1 * 101 = 10201 cells, so it goes to
        // _bigFixed.
        const int64_t cells = int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        if (cells > kMaxCellsPerFixed) {
            _bigFixed.push_back(p);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) _fixedSorted.emplace_back(Key(x, y, z), p);
    }
    // By cell, then by id: the same objects give the same order, and so the same pairs in the same order.
    std::sort(_fixedSorted.begin(), _fixedSorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->m_uniqueId < b.second->m_uniqueId;
    });
    std::sort(_bigFixed.begin(), _bigFixed.end(),
              [](const Proxy* a, const Proxy* b) { return a->m_uniqueId < b->m_uniqueId; });
    Index(_fixedTable, _fixedSorted);
}

void GridBroadphase::BuildMoverGrid() {
    _moverSorted.clear();
    float extent = 0;
    for (const Proxy* p : _live) {
        if (!p->fixed) extent = std::max(extent, MaxExtent(*p));
    }
    // With cells as wide as the largest mover, overlapping movers have centres at most one cell
    // apart on each axis, so filing each mover once, by its centre, is enough. The minimum avoids
    // dividing by zero when there are no movers or they have no size.
    _moverCell = std::max(extent, 1e-3f);
    for (Proxy* p : _live) {
        if (p->fixed) continue;
        const btVector3 c = (p->m_aabbMin + p->m_aabbMax) * 0.5f;
        _moverSorted.emplace_back(Key(CellOf(c.x(), _moverCell), CellOf(c.y(), _moverCell), CellOf(c.z(), _moverCell)),
                                  p);
    }
    std::sort(_moverSorted.begin(), _moverSorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->m_uniqueId < b.second->m_uniqueId;
    });
    Index(_moverTable, _moverSorted);
}

// --- The pairs -----------------------------------------------------------------------------------

void GridBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // An object's static flag can change after its proxy was made, so it is read again before
    // either grid is built.
    for (Proxy* p : _live) {
        const bool fixed = IsFixed(*p);
        if (fixed != p->fixed) _fixedDirty = true;
        p->fixed = fixed;
    }
    if (_fixedDirty) BuildFixedGrid();
    BuildMoverGrid();

    // The pairs whose objects no longer overlap go first (with their contact points).
    struct Parted : btOverlapCallback {
        // Returning true makes the cache remove the pair. Two objects that have both become fixed
        // are parted even if they overlap.
        bool processOverlap(btBroadphasePair& pair) override {
            const auto& a = *static_cast<const Proxy*>(pair.m_pProxy0);
            const auto& b = *static_cast<const Proxy*>(pair.m_pProxy1);
            return (a.fixed && b.fixed) || !Overlap(a, b);
        }
    } parted;
    _pairs.processAllOverlappingPairs(&parted, dispatcher);

    // Then every overlap is added; the cache keeps the pairs it has.
    auto pair = [&](Proxy* a, Proxy* b) {
        if (Overlap(*a, *b)) _pairs.addOverlappingPair(a, b);
    };
    // Movers against movers: each one's own cell (the ones after it) and the 13 cells after it.
    static constexpr int kForward[13][3] = {{1, -1, -1}, {1, -1, 0}, {1, -1, 1}, {1, 0, -1}, {1, 0, 0},
                                            {1, 0, 1},   {1, 1, -1}, {1, 1, 0},  {1, 1, 1},  {0, 1, -1},
                                            {0, 1, 0},   {0, 1, 1},  {0, 0, 1}};
    for (size_t i = 0; i < _moverSorted.size(); ++i) {
        const auto [key, a] = _moverSorted[i];
        // Starting after i tests each pair within a cell once. The forward offsets do the same
        // across cells: of two neighbouring cells, only the one with the smaller key looks at the
        // other.
        for (size_t j = i + 1; j < _moverSorted.size() && _moverSorted[j].first == key; ++j) pair(a, _moverSorted[j].second);
        const int x = static_cast<int>(key >> (2 * kCoordBits)) - kCoordOffset;
        const int y = static_cast<int>((key >> kCoordBits) & ((1u << kCoordBits) - 1)) - kCoordOffset;
        const int z = static_cast<int>(key & ((1u << kCoordBits) - 1)) - kCoordOffset;
        for (const auto& d : kForward) {
            const Cell* cell = Find(_moverTable, Key(x + d[0], y + d[1], z + d[2]));
            if (!cell) continue;
            for (uint32_t j = cell->begin; j < cell->end; ++j) pair(a, _moverSorted[j].second);
        }
    }

    // Movers against the fixed objects of the cells they cover.
    for (const auto& [key, a] : _moverSorted) {
        // A new stamp per mover marks the fixed objects already tested. On wrap-around old marks
        // could match again, so they are cleared and counting resumes at 1.
        if (++_stamp == 0) {
            for (Proxy* p : _live) p->stamp = 0;
            _stamp = 1;
        }
        const int x0 = CellOf(a->m_aabbMin.x(), _fixedCell), x1 = CellOf(a->m_aabbMax.x(), _fixedCell);
        const int y0 = CellOf(a->m_aabbMin.y(), _fixedCell), y1 = CellOf(a->m_aabbMax.y(), _fixedCell);
        const int z0 = CellOf(a->m_aabbMin.z(), _fixedCell), z1 = CellOf(a->m_aabbMax.z(), _fixedCell);
        const int64_t cells = int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        // Looking up more cells than the table has slots would cost more than walking the list.
        // That walk includes the _bigFixed objects, hence the continue past their loop.
        if (cells > static_cast<int64_t>(_fixedTable.size())) {
            // A mover larger than the whole grid: every fixed object once.
            for (Proxy* b : _live)
                if (b->fixed) pair(a, b);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z) {
                    const Cell* cell = Find(_fixedTable, Key(x, y, z));
                    if (!cell) continue;
                    for (uint32_t j = cell->begin; j < cell->end; ++j) {
                        Proxy* b = _fixedSorted[j].second;
                        // A fixed object is listed in each cell it covers, so a long wall can turn
                        // up several times for one mover.
                        if (b->stamp == _stamp) continue;
                        b->stamp = _stamp;
                        pair(a, b);
                    }
                }
        for (Proxy* b : _bigFixed) pair(a, b);
    }
}

}  // namespace engine::physics
