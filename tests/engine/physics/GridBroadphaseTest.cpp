#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

#include "engine/physics/GridBroadphase.h"

namespace engine::physics {
namespace {

using Pair = std::pair<const void*, const void*>;

// Objects of every kind the broadphase sorts: small moving spheres, fixed boxes of a few sizes, a
// fixed slab under everything, and a moving box.
struct Object {
    std::unique_ptr<btCollisionObject> body;
    btBroadphaseProxy* proxy = nullptr;
    btVector3 centre;
    btVector3 half;
    bool sphere = false;
    bool fixed = false;
};

class GridBroadphaseTest : public ::testing::Test {
protected:
    GridBroadphaseTest() : _dispatcher(&_configuration) {}

    Object& Add(bool sphere, bool fixed, btVector3 centre, btVector3 half, int group = 1, int mask = -1) {
        auto& o = _objects.emplace_back();
        o.body = std::make_unique<btCollisionObject>();
        o.body->setCollisionFlags(fixed ? btCollisionObject::CF_STATIC_OBJECT : 0);
        o.sphere = sphere;
        o.fixed = fixed;
        o.centre = centre;
        o.half = half;
        o.proxy = _broadphase.createProxy(centre - half, centre + half,
                                          sphere ? SPHERE_SHAPE_PROXYTYPE : BOX_SHAPE_PROXYTYPE, o.body.get(), group,
                                          mask, &_dispatcher);
        return o;
    }

    void Remove(size_t index) {
        _broadphase.destroyProxy(_objects[index].proxy, &_dispatcher);
        _objects.erase(_objects.begin() + static_cast<long>(index));
    }

    void Move(Object& o, btVector3 centre) {
        o.centre = centre;
        _broadphase.setAabb(o.proxy, centre - o.half, centre + o.half, &_dispatcher);
    }

    std::set<Pair> Found() {
        _broadphase.calculateOverlappingPairs(&_dispatcher);
        std::set<Pair> pairs;
        btBroadphasePairArray& array = _broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            const void* a = array[i].m_pProxy0->m_clientObject;
            const void* b = array[i].m_pProxy1->m_clientObject;
            EXPECT_TRUE(pairs.insert(std::minmax(a, b)).second) << "a pair held twice";
        }
        return pairs;
    }

    // What the pairs should be: boxes that overlap, spheres whose balls do, never two fixed objects,
    // and only where each one's group is in the other's mask.
    std::set<Pair> Expected() const {
        std::set<Pair> pairs;
        for (size_t i = 0; i < _objects.size(); ++i)
            for (size_t j = i + 1; j < _objects.size(); ++j) {
                const Object& a = _objects[i];
                const Object& b = _objects[j];
                if (a.fixed && b.fixed) continue;
                const btBroadphaseProxy& pa = *a.proxy;
                const btBroadphaseProxy& pb = *b.proxy;
                if (!(pa.m_collisionFilterGroup & pb.m_collisionFilterMask) ||
                    !(pb.m_collisionFilterGroup & pa.m_collisionFilterMask))
                    continue;
                const btVector3 d = (a.centre - b.centre).absolute();
                const btVector3 reach = a.half + b.half;
                const bool overlap = a.sphere && b.sphere
                                         ? (a.centre - b.centre).length() <= a.half.x() + b.half.x()
                                         : d.x() <= reach.x() && d.y() <= reach.y() && d.z() <= reach.z();
                if (overlap) pairs.insert(std::minmax<const void*>(a.body.get(), b.body.get()));
            }
        return pairs;
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    GridBroadphase _broadphase;
    std::vector<Object> _objects;
};

TEST_F(GridBroadphaseTest, FindsExactlyTheOverlapsAsObjectsMoveEnterAndLeave) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-6.0f, 6.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A maze's worth of fixed walls, some long; a slab under all; a moving box; a crowd of balls,
    // some in a group that meets only itself.
    for (int i = 0; i < 60; ++i)
        Add(false, true, {place(random), place(random), 0}, {0.2f + 2.0f * unit(random), 0.2f, 1.0f});
    Add(false, true, {0, 0, -1.5f}, {5000, 5000, 0.5f});
    Add(false, false, {0, 0, 0}, {1.5f, 0.3f, 0.5f});
    for (int i = 0; i < 200; ++i) {
        const bool apart = i % 10 == 0;
        Add(true, false, {place(random), place(random), 2.0f * unit(random) - 1.0f}, btVector3(0.32f, 0.32f, 0.32f),
            apart ? 2 : 1, apart ? 2 : -1);
    }
    ASSERT_EQ(Found(), Expected());

    for (int step = 0; step < 30; ++step) {
        // Most movers move, a few far (a reversal), a wall moves now and then, objects come and go.
        for (Object& o : _objects) {
            if (o.fixed && !(step % 7 == 3 && unit(random) < 0.1f)) continue;
            const float reach = unit(random) < 0.1f ? 6.0f : 0.3f;
            Move(o, o.centre + btVector3(reach * (2 * unit(random) - 1), reach * (2 * unit(random) - 1), 0));
        }
        if (step % 5 == 2) {
            Remove(static_cast<size_t>(random() % _objects.size()));
            Add(true, false, {place(random), place(random), 0}, btVector3(0.32f, 0.32f, 0.32f));
            Add(false, true, {place(random), place(random), 0}, {1.0f, 0.2f, 1.0f});
        }
        ASSERT_EQ(Found(), Expected()) << "at step " << step;
    }
}

TEST_F(GridBroadphaseTest, SpheresPairByTheirBallsNotTheirBoxes) {
    // Across the boxes' corners: the boxes overlap, the balls are 0.1 apart.
    const float h = 0.5f;
    const float apart = (2 * h + 0.1f) / std::sqrt(2.0f);
    Add(true, false, {0, 0, 0}, {h, h, h});
    Add(true, false, {apart, apart, 0}, {h, h, h});
    EXPECT_TRUE(Found().empty());
    Move(_objects[1], {2 * h, 0, 0});
    EXPECT_EQ(Found().size(), 1u);
}

}  // namespace
}  // namespace engine::physics
