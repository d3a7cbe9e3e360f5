/*
 * Drives a pool by hand through a small headless scene: pieces are taken from the front of its
 * available queue, listed as used, and put back by a scan that runs during a frame. MakePool
 * builds the scene, and the tests then read the two containers directly. A test steers the scan
 * through a piece's removable flag, so the order is to set the flag, step a frame, then look at
 * the containers.
 */
#include "pool/Pool.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/SceneFixture.h"

namespace spinfall {
namespace {

class Piece : public IPoolable {
public:
    bool removable = false;
    bool CanRemove() override { return removable; }
};

class PoolTest : public testing::SceneFixture {
protected:
    // Size and factory are set inside the builder, before the scene begins, because the pool fills
    // itself without a call to Init from here. Another call loads a new scene, so work with the
    // pool returned last.
    Pool& MakePool(int size) {
        Pool* pool = nullptr;
        Load([&](engine::Scene& s) {
            pool = &s.CreateObject("pool").AddComponent<Pool>();
            pool->size = size;
            pool->poolPart = [](engine::GameObject& parent) -> IPoolable& {
                auto& copy = parent.scene().CreateObject("piece", &parent.transform());
                return copy.AddComponent<Piece>();
            };
        });
        return *pool;
    }
};

TEST_F(PoolTest, EmptyPoolHandsOutNothing) {
    // A negative size has to behave like zero; converted to an unsigned count, -3 would become a
    // huge number of pieces.
    for (int size : {0, -3}) {
        SCOPED_TRACE(size);
        Pool& pool = MakePool(size);
        EXPECT_EQ(pool.GetPart(), nullptr);
        StepFrames(1);
        EXPECT_TRUE(pool.used.empty());
        EXPECT_TRUE(pool.available.empty());
    }
}

TEST_F(PoolTest, FirstInFirstOutAndScanReturnsRemovablePieces) {
    Pool& pool = MakePool(3);
    ASSERT_EQ(pool.available.size(), 3u);
    for (IPoolable* p : pool.available) EXPECT_FALSE(p->gameObject().activeSelf());

    Piece* a = pool.GetPart<Piece>();
    Piece* b = pool.GetPart<Piece>();
    Piece* c = pool.GetPart<Piece>();
    EXPECT_EQ(pool.GetPart(), nullptr);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(pool.used, (std::vector<IPoolable*>{a, b, c}));

    // A used piece may be moved anywhere; it comes back under the pool, hidden, where it stands.
    auto& elsewhere = scene().CreateObject("elsewhere");
    elsewhere.transform().SetLocalPosition({5, 0, 0});
    // Passing false keeps the local position, so the piece moves to x = 5 with its new parent. The
    // check after the scan still expects 5 under the pool, so the return has to preserve the world
    // position.
    b->transform().SetParent(&elsewhere.transform(), false);
    b->removable = true;
    StepFrames(1);
    EXPECT_EQ(pool.used, (std::vector<IPoolable*>{a, c}));
    EXPECT_EQ(pool.available, (std::deque<IPoolable*>{b}));
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(b->transform().parent(), &pool.transform());
    EXPECT_FLOAT_EQ(b->transform().position().x, 5);

    b->removable = false;
    EXPECT_EQ(pool.GetPart(), b);
}

TEST_F(PoolTest, InitTakesBackEveryPieceAndQueuesAllInTheOrderMade) {
    Pool& pool = MakePool(3);
    const std::deque<IPoolable*> made = pool.available;
    pool.Init();
    EXPECT_EQ(pool.available, made);
    EXPECT_TRUE(pool.used.empty());

    // Handed out, scanned back out of order and handed out again: Init forgets all that history.
    IPoolable* a = pool.GetPart();
    IPoolable* b = pool.GetPart();
    static_cast<Piece*>(a)->removable = true;
    StepFrames(1);
    EXPECT_EQ(pool.available, (std::deque<IPoolable*>{made[2], a}));
    // This takes made[2] from the front, leaving a queued and the other two in use, so Init has to
    // rebuild the order from something other than the current queue.
    pool.GetPart();
    pool.Init();  // pieces that say they cannot be removed come back too
    EXPECT_EQ(pool.available, made);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(PoolTest, PieceRemovableWhenHandedOutReturnsAtNextScan) {
    Pool& pool = MakePool(1);
    static_cast<Piece*>(pool.available[0])->removable = true;
    IPoolable* p = pool.GetPart();
    // The piece already reports itself removable, yet an empty queue still gives null: GetPart
    // does not scan, and the piece waits for the next frame.
    EXPECT_EQ(pool.GetPart(), nullptr);
    StepFrames(1);
    EXPECT_EQ(pool.GetPart(), p);
}

}  // namespace
}  // namespace spinfall
