#include "maze/LevelCatalogue.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/random/Random.h"

namespace spinfall {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

double CentreAngle(const WallPiece& p) {
    const double a = std::atan2(p.position.x, p.position.y) / kDegToRad;
    return a < 0 ? a + 360 : a;
}

// The next few draws of the global generator, to compare its state with a freshly seeded one.
std::vector<int32_t> NextDraws() {
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(engine::Random::Range(0, 1 << 30));
    return draws;
}

std::vector<int32_t> DrawsAfterSeed(int32_t seed) {
    engine::Random::InitState(seed);
    return NextDraws();
}

TEST(LevelCatalogueTest, HandMadePieceCounts) {
    const struct {
        int level, subLevel;
        std::size_t pieces;
    } cases[] = {
        {1, 0, 36},  {1, 1, 37},  {1, 2, 72},  {2, 0, 70},   {2, 1, 71},   {2, 2, 106},
        {3, 0, 104}, {3, 1, 108}, {3, 2, 99},  {4, 0, 99},   {4, 1, 102},  {4, 2, 101},
        {5, 0, 92},  {5, 1, 107}, {5, 2, 105}, {6, 0, 94},   {6, 1, 70},   {6, 2, 69},
        {7, 0, 174}, {7, 1, 74},  {7, 2, 78},  {10, 0, 244}, {10, 1, 391}, {10, 2, 244},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sub " << c.subLevel);
        const LevelLayout layout = GenerateLevelLayout(c.level, c.subLevel);
        EXPECT_EQ(layout.pieces.size(), c.pieces);
        EXPECT_EQ(layout.generator.kind, MazeKind::kHandMade);
        EXPECT_EQ(GetInfo(layout), "0_0_0_False");
        EXPECT_EQ(layout.perfectMultiplier, 1.0f);
        EXPECT_EQ(layout.ballsScale, 1.0f);
        EXPECT_EQ(layout.ballsCentre, glm::vec3(0.0f));
        for (const WallPiece& p : layout.pieces) {
            ASSERT_EQ(p.scale.y, 1.0f);  // every hand-made wall is 1 thick
            ASSERT_LE(glm::length(glm::vec2(p.position)), 17.0f + 1e-4f);
        }
    }
}

TEST(LevelCatalogueTest, FirstLevelIsOneRingOpenAtTheTop) {
    const LevelLayout layout = GenerateLevelLayout(1, 0);
    ASSERT_EQ(layout.pieces.size(), 36u);
    EXPECT_EQ(layout.ballsCnt, 100);
    EXPECT_NEAR(CentreAngle(layout.pieces.front()), 18.0, 1e-3);  // chain 2
    EXPECT_NEAR(CentreAngle(layout.pieces.back()), 333.0, 1e-3);  // chain 37
    for (const WallPiece& p : layout.pieces) EXPECT_NEAR(glm::length(glm::vec2(p.position)), 11.0f, 1e-4f);
}

TEST(LevelCatalogueTest, LevelsTwoAndThreeShareTheirInnerRing) {
    const LevelLayout two = GenerateLevelLayout(2, 0), three = GenerateLevelLayout(3, 0);
    for (std::size_t k = 0; k < 34; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(two.pieces[k].position, three.pieces[k].position);
        EXPECT_NEAR(glm::length(glm::vec2(two.pieces[k].position)), 5.0f, 1e-4f);
    }
    // Six chains missing around the top: chain 3 (27 degrees) to chain 36 (324 degrees).
    EXPECT_NEAR(CentreAngle(two.pieces[0]), 27.0, 1e-3);
    EXPECT_NEAR(CentreAngle(two.pieces[33]), 324.0, 1e-3);
}

TEST(LevelCatalogueTest, LevelSevenGapsStepTenDegreesFromRingToRing) {
    const LevelLayout layout = GenerateLevelLayout(7, 0);
    // Ring k (radius 5 + 3 k) is open from 345 + 10 k to 15 + 10 k degrees: no piece centre falls in
    // the gap, and pieces come up to both of its ends (within half a piece).
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const float radius = 5.0f + 3.0f * static_cast<float>(k);
        const double gapFrom = std::fmod(345.0 + 10.0 * k, 360.0), gapTo = 15.0 + 10.0 * k;
        double nearestAfterGap = 360, nearestBeforeGap = 360;
        for (const WallPiece& p : layout.pieces) {
            if (std::abs(glm::length(glm::vec2(p.position)) - radius) > 1e-3f) continue;
            const double a = CentreAngle(p);
            const double afterEnd = std::fmod(a - gapTo + 360.0, 360.0);
            const double beforeStart = std::fmod(gapFrom - a + 360.0, 360.0);
            EXPECT_NEAR(afterEnd + beforeStart, 330.0, 1e-3);  // on the 330 degrees outside the gap
            nearestAfterGap = std::min(nearestAfterGap, afterEnd);
            nearestBeforeGap = std::min(nearestBeforeGap, beforeStart);
        }
        EXPECT_LT(nearestAfterGap, 5.1);
        EXPECT_LT(nearestBeforeGap, 5.1);
    }
}

TEST(LevelCatalogueTest, SubLevelsOutsideTheThreeGetNoWallsButTheirBalls) {
    for (int subLevel : {-1, 3, kIntMax, kIntMin}) {
        for (int level : {1, 10, 11, 25}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " sub " << subLevel);
            const LevelLayout layout = GenerateLevelLayout(level, subLevel);
            EXPECT_TRUE(layout.pieces.empty());
            EXPECT_EQ(layout.ballsCnt, GetBallsCnt(level));
        }
    }
}

TEST(LevelCatalogueTest, SeedsIncludingTheThousandExceptions) {
    const struct {
        int level, subLevel;
        int32_t seed;
    } cases[] = {
        {1, 0, 3},
        {8, 1, 25},
        {11, 1, 34},
        {11, 2, 1035},
        {12, 0, 36},
        {12, 1, 1037},
        {12, 2, 38},
        {21, 0, 1063},
        {21, 1, 1064},
        {21, 2, 1065},
        {22, 0, 66},
        {715827882, 1, 2147483647},   // the last seed that needs no wrapping
        {715827883, 0, kIntMin + 1},  // 2147483649 wrapped modulo 2^32
        {kIntMax, 2, kIntMax},        // 6442450943 - 2^32
        {kIntMin, 0, kIntMin},        // -6442450944 + 2 * 2^32 - 2^32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sub " << c.subLevel);
        EXPECT_EQ(GetLevelSeed(c.level, c.subLevel), c.seed);
    }
}

// A hand-made maze draws nothing: right after it the generator is where the seed put it, so the balls
// of level 1 sub-level 2 always start from the sequence of seed 5.
TEST(LevelCatalogueTest, HandMadeLevelsSeedAndDrawNothing) {
    for (const auto& [level, subLevel] :
         std::vector<std::pair<int, int>>{{1, 2}, {10, 1}, {0, 0}, {kIntMin, 1}}) {
        SCOPED_TRACE(testing::Message() << "level " << level << " sub " << subLevel);
        engine::Random::InitState(12345);
        GenerateLevelLayout(level, subLevel);
        const std::vector<int32_t> after = NextDraws();
        EXPECT_EQ(after, DrawsAfterSeed(GetLevelSeed(std::max(level, 1), subLevel)));
    }
}

TEST(LevelCatalogueTest, BallCounts) {
    const struct {
        int level;
        int32_t balls;
    } cases[] = {
        {1, 100},
        {5, 100},
        {6, 120},
        {10, 120},
        {11, 140},
        {105, 500},
        {106, 520},
        {100000, 400080},
        {536870890, 2147483640},  // the largest count below the clamp
        {536870891, kIntMax},     // 2147483660 clamped
        {kIntMax, kIntMax},
        {0, 100},  // levels below 1 count as level 1
        {-1000, 100},
        {kIntMin, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GetBallsCnt(c.level), c.balls);
    }
    // A maze holds at most 500 balls.
    EXPECT_EQ(GenerateLevelLayout(1, 0).ballsCnt, 100);
    EXPECT_EQ(GenerateLevelLayout(10, 2).ballsCnt, 120);
}

}  // namespace
}  // namespace spinfall
