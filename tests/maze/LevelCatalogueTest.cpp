/*
 * Checks how a level number and sub-level become a maze: the seed, the choice of generator, the
 * build commands, the wall pieces and the number of balls. Nearly everything runs through one
 * global random generator, so a test seeds it, makes the draws or builds the layout, and then
 * compares the next few draws to see where the generator was left. The order of those calls
 * matters, as reading the state also moves it on. Layouts kept from earlier builds are a second
 * piece of shared state, which the tests of preparation clear first. Fixed tables and hashes pin
 * the results, so a change in draw order shows up as a failure.
 */
#include "maze/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "support/StableHash.h"

namespace spinfall {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Angle of a piece's centre in degrees, clockwise from the top, in the range 0 to 360. Passing x
// before y to atan2 is what puts zero at the top: (1, 0) gives 90, and (-1, 0) gives -90, which
// becomes 270.
double CentreAngle(const WallPiece& p) {
    const double a = std::atan2(p.position.x, p.position.y) / kDegToRad;
    return a < 0 ? a + 360 : a;
}

// The next few draws of the global generator, to compare its state with a freshly seeded one.
std::vector<int32_t> NextDraws() {
    // Reading the state advances it by four draws, so a second call gives different numbers. Call
    // it once, directly after the step being checked.
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(engine::Random::Range(0, 1 << 30));
    return draws;
}

// A golden hash of the three mazes of a level: ball settings, build commands and wall pieces, in
// order, and where the maze build leaves the generator.
uint64_t LevelHash(int level) {
    // The order of the Mix calls is part of the pinned value: reordering, adding or dropping one
    // changes the GoldenLevels hashes even when the mazes stay the same.
    StableHash h;
    for (int subLevel = 0; subLevel < 3; ++subLevel) {
        const LevelLayout layout = GenerateLevelLayout(level, subLevel);
        h.Mix(layout.ballsCnt);
        for (float x : {layout.perfectMultiplier, layout.ballsScale, layout.ballsCentre.x,
                        layout.ballsCentre.y, layout.ballsCentre.z}) {
            h.MixFloat(x);
        }
        // Mixing the count before the elements marks where the command list ends and the piece
        // list begins.
        h.Mix(static_cast<int64_t>(layout.commands.size()));
        h.MixCommands(layout.commands);
        h.Mix(static_cast<int64_t>(layout.pieces.size()));
        for (const WallPiece& p : layout.pieces) {
            for (float x :
                 {p.position.x, p.position.y, p.position.z, p.scale.x, p.scale.y, p.scale.z, p.rotationZ})
                h.MixFloat(x);
        }
        // Where the maze build leaves the generator: the balls are laid out from there.
        h.Mix(engine::Random::Range(0, 1 << 30));
    }
    return h.value;
}

// Reseeds the global generator and so loses its current state; draws that are to be compared with
// the result must be taken before this call.
std::vector<int32_t> DrawsAfterSeed(int32_t seed) {
    engine::Random::InitState(seed);
    return NextDraws();
}

// Hand-made levels are 1 to 7 and 10 in this table; 8 and 9 are missing because they come from the
// polar generator. The piece count is a cheap sign that no ring, gap or spoke changed.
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
        // GetInfo joins sectors, layers, shortest path and the dead-end flag, as in 6_4_19_False
        // for level 13. A hand-made maze reports zeros for all of them.
        EXPECT_EQ(GetInfo(layout), "0_0_0_False");
        EXPECT_EQ(layout.perfectMultiplier, 1.0f);
        EXPECT_EQ(layout.ballsScale, 1.0f);
        EXPECT_EQ(layout.ballsCentre, glm::vec3(0.0f));
        for (const WallPiece& p : layout.pieces) {
            ASSERT_EQ(p.scale.y, 1.0f);  // every hand-made wall is 1 thick
            // 17 is the radius of the fifth ring of level 7, 5 + 3 * 4. ASSERT ends the test at
            // the first bad piece instead of reporting hundreds.
            ASSERT_LE(glm::length(glm::vec2(p.position)), 17.0f + 1e-4f);
        }
    }
}

// A chain covers 9 degrees, 40 to the full circle. Chains 2 to 37 are present, which makes 36
// pieces and leaves 38, 39, 0 and 1 open around the top.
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
    // The inner ring comes first in both lists, so its 34 pieces can be matched by index.
    // Positions are compared exactly because both levels must produce the very same ring.
    for (std::size_t k = 0; k < 34; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(two.pieces[k].position, three.pieces[k].position);
        EXPECT_NEAR(glm::length(glm::vec2(two.pieces[k].position)), 5.0f, 1e-4f);
    }
    // Six chains missing around the top: chain 3 (27 degrees) to chain 36 (324 degrees).
    EXPECT_NEAR(CentreAngle(two.pieces[0]), 27.0, 1e-3);
    // Index 33 is the last piece of the inner ring: chains 3 to 36 are 34 pieces, and 36 * 9 =
    // 324.
    EXPECT_NEAR(CentreAngle(two.pieces[33]), 324.0, 1e-3);
}

TEST(LevelCatalogueTest, LevelSevenGapsStepTenDegreesFromRingToRing) {
    const LevelLayout layout = GenerateLevelLayout(7, 0);
    // Ring k (radius 5 + 3 k) is open from 345 + 10 k to 15 + 10 k degrees: no piece centre falls in
    // the gap, and pieces come up to both of its ends (within half a piece).
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const float radius = 5.0f + 3.0f * static_cast<float>(k);
        // The start of the gap wraps past the top while its end stays below 360: ring 2 is open
        // from 365 - 360 = 5 to 35 degrees.
        const double gapFrom = std::fmod(345.0 + 10.0 * k, 360.0), gapTo = 15.0 + 10.0 * k;
        // 360 is larger than a nearest distance can be, so a ring for which no piece is found
        // fails the two checks after the loop rather than passing unseen.
        double nearestAfterGap = 360, nearestBeforeGap = 360;
        for (const WallPiece& p : layout.pieces) {
            // Rings lie 3 apart, so this small tolerance picks the pieces of ring k alone.
            if (std::abs(glm::length(glm::vec2(p.position)) - radius) > 1e-3f) continue;
            const double a = CentreAngle(p);
            // Both distances are measured going away from the gap, and adding 360 keeps fmod's
            // argument positive. In ring 2 a piece at 40 degrees is 5 after the end and 325 before
            // the start, together 330. A piece inside the gap, at 20, would give 345 + 345 = 690
            // and fail.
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

// Covers hand-made levels (1, 10) and generated ones (11, 25), with the extreme ints to show that
// a sub-level out of range is not used as an index or offset. These levels have fewer than 500
// balls, so the layout's count equals GetBallsCnt.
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

// The seed is 3 * level + subLevel, with 1000 added for the exceptions: level 12 sub-level 1 gives
// 36 + 1 + 1000 = 1037, while sub-level 0 stays at 36. The sum wraps to 32 bits for far levels,
// and GetLevelSeed takes negative levels as they are.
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
        // An unrelated seed first: the match below can then come only from GenerateLevelLayout
        // setting the generator itself.
        engine::Random::InitState(12345);
        GenerateLevelLayout(level, subLevel);
        const std::vector<int32_t> after = NextDraws();
        // Levels below 1 are raised to 1 here because GenerateLevelLayout does so before seeding,
        // while GetLevelSeed does not. Level 0 sub-level 0 therefore uses seed 3, not 0.
        EXPECT_EQ(after, DrawsAfterSeed(GetLevelSeed(std::max(level, 1), subLevel)));
    }
}

// The count starts at 100 and grows by 20 after every 5 levels: level 11 gives 100 + 20 * (10 / 5)
// = 140. The product must be computed so that it cannot overflow before the clamp to the largest
// int.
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
    // Both levels are below the limit, so the layout repeats GetBallsCnt; FarLevelsBuild covers
    // levels where the limit of 500 takes effect.
    EXPECT_EQ(GenerateLevelLayout(10, 2).ballsCnt, 120);
}

// The catalogue's choice for generated levels: kind, generator arguments and ball settings.
TEST(LevelCatalogueTest, GeneratedKindsAndParameters) {
    const glm::vec3 kOrigin(0.0f);
    // In these rows the last digit of the level picks the kind: 1 and 6 are square, 2, 4, 7 and 9
    // triangle, 5 hexagon. Size, centre and minDist then depend on how far the level is, as for
    // squares: 9, 3, 20 at level 11, 10, 4, 25 at 16 and 21, and 11, 3, 30 from 26 on.
    const struct {
        int level, subLevel;
        MazeKind kind;
        int32_t size, centreSize, minDist;  // minDist as passed to the board generator
        float perfectMultiplier, ballsScale;
        glm::vec3 ballsCentre;
    } cases[] = {
        {11, 0, MazeKind::kSquare, 9, 3, 20, 1.5f, 1.0f, kOrigin},
        {11, 2, MazeKind::kSquare, 9, 3, 20, 1.5f, 1.0f, kOrigin},
        {12, 1, MazeKind::kTriangle, 9, 0, 30, 1.0f, 0.3f, {0, 3, 0}},
        {16, 0, MazeKind::kSquare, 10, 4, 25, 1.5f, 1.0f, kOrigin},
        {17, 2, MazeKind::kTriangle, 10, 0, 30, 1.0f, 0.3f, {0, -1, 0}},
        {19, 0, MazeKind::kTriangle, 10, 0, 30, 1.0f, 0.3f, {0, -1, 0}},
        {21, 1, MazeKind::kSquare, 10, 4, 25, 1.5f, 1.0f, kOrigin},
        {22, 0, MazeKind::kTriangle, 11, 0, 40, 1.0f, 0.3f, kOrigin},
        {24, 1, MazeKind::kTriangle, 11, 0, 40, 1.0f, 0.3f, kOrigin},
        {25, 0, MazeKind::kHexagon, 9, 0, 20, 1.5f, 0.3f, kOrigin},
        {26, 2, MazeKind::kSquare, 11, 3, 30, 1.5f, 1.0f, kOrigin},
        {27, 0, MazeKind::kTriangle, 11, 0, 40, 1.0f, 0.3f, kOrigin},
        {29, 0, MazeKind::kTriangle, 11, 0, 40, 1.0f, 0.3f, kOrigin},
        {31, 0, MazeKind::kSquare, 11, 3, 30, 1.5f, 1.0f, kOrigin},
        {35, 1, MazeKind::kHexagon, 9, 0, 30, 1.5f, 0.3f, kOrigin},
        {45, 0, MazeKind::kHexagon, 9, 0, 35, 1.5f, 0.3f, kOrigin},
        {55, 2, MazeKind::kHexagon, 9, 0, 35, 1.5f, 0.3f, kOrigin},
        {100005, 0, MazeKind::kHexagon, 9, 0, 35, 1.5f, 0.3f, kOrigin},
        {100006, 0, MazeKind::kSquare, 11, 3, 30, 1.5f, 1.0f, kOrigin},
        {kIntMax, 0, MazeKind::kTriangle, 11, 0, 40, 1.0f, 0.3f, kOrigin},  // ends in 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sub " << c.subLevel);
        // Seeding comes first because ChooseGenerator takes its random choices from the global
        // generator.
        engine::Random::InitState(GetLevelSeed(c.level, c.subLevel));
        LevelLayout layout;
        const GeneratorRequest request = ChooseGenerator(c.level, c.subLevel, layout);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.size, c.size);
        EXPECT_EQ(request.centreSize, c.centreSize);
        EXPECT_EQ(request.minDist, c.minDist);
        EXPECT_EQ(request.buildMode, BuildMode::kSegment);
        // In segment mode this value lengthens a wall beyond its two end points;
        // HexagonWallsAreSegmentsWithATenthOvershoot measures it on the finished pieces.
        EXPECT_EQ(request.buildValue, c.kind == MazeKind::kHexagon ? 0.1f : 0.4f);
        if (c.kind == MazeKind::kHexagon) {
            EXPECT_TRUE(request.isDeadEndPresent);
            EXPECT_EQ(layout.minPath, c.minDist);
        }
        EXPECT_EQ(layout.perfectMultiplier, c.perfectMultiplier);
        EXPECT_EQ(layout.ballsScale, c.ballsScale);
        EXPECT_EQ(layout.ballsCentre, c.ballsCentre);
    }
}

TEST(LevelCatalogueTest, PolarLevelsAndTheirRecord) {
    const struct {
        int level, subLevel;
        int32_t layers, sectors, minPath;  // 0 sectors: drawn, checked for range only
    } cases[] = {
        {8, 0, 3, 6, 14},  {8, 1, 3, 7, 16}, {8, 2, 3, 8, 19}, {9, 2, 3, 8, 19}, {13, 0, 4, 6, 19},
        {14, 0, 4, 6, 19}, {13, 1, 0, 0, 0}, {13, 2, 4, 0, 0}, {15, 0, 0, 0, 0}, {18, 1, 0, 0, 0},
        {20, 2, 0, 0, 0},  {23, 0, 0, 0, 0}, {28, 1, 0, 0, 0}, {30, 2, 0, 0, 0}, {100000, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sub " << c.subLevel);
        engine::Random::InitState(GetLevelSeed(c.level, c.subLevel));
        LevelLayout layout;
        const GeneratorRequest request = ChooseGenerator(c.level, c.subLevel, layout);
        ASSERT_EQ(request.kind, MazeKind::kPolar);
        EXPECT_EQ(request.buildMode, BuildMode::kArcAndBlock);
        EXPECT_EQ(request.layers, layout.layers);
        EXPECT_EQ(request.anglesCnt, layout.angles);
        EXPECT_EQ(request.minDist, layout.minPath);
        EXPECT_EQ(request.isDeadEndPresent, layout.isDeadEndPresent);
        // Integer arithmetic from left to right: 3 layers and 7 sectors give 84 / 5 = 16. Working
        // out 4 / 5 first would make every result 0.
        EXPECT_EQ(layout.minPath, layout.layers * layout.angles * 4 / 5);
        EXPECT_EQ(request.buildValue, layout.layers == 5 ? 0.4f : 0.8f);  // 5 rings are built thinner
        if (c.layers != 0) {
            EXPECT_EQ(layout.layers, c.layers);
        }
        if (c.sectors != 0) {
            EXPECT_EQ(layout.angles, c.sectors);
        }
        if (c.minPath != 0) {
            EXPECT_EQ(layout.minPath, c.minPath);
        }
        // Sub-level 1 of levels 13 and 14 can draw 3 layers, but from level 15 on the draw starts
        // at 4. The upper bound of Range is exclusive, so Range(4, 6) ends at 5 and Range(6, 11)
        // at 10.
        EXPECT_GE(layout.layers, c.level < 15 ? 3 : 4);
        EXPECT_LE(layout.layers, 5);
        EXPECT_GE(layout.angles, 6);
        EXPECT_LE(layout.angles, 10);
        EXPECT_EQ(layout.perfectMultiplier, 1.0f);
        EXPECT_EQ(layout.ballsScale, 1.0f);
        // The draw that may add dead ends starts at level 21, so earlier polar levels must not
        // have them.
        if (c.level < 21) {
            EXPECT_FALSE(layout.isDeadEndPresent);
        }
    }
    engine::Random::InitState(GetLevelSeed(13, 0));
    LevelLayout layout;
    ChooseGenerator(13, 0, layout);
    EXPECT_EQ(GetInfo(layout), "6_4_19_False");
}

// Each kind's draws, written out in the order they must be made; the catalogue must make exactly
// these and leave the generator right after them.
TEST(LevelCatalogueTest, DrawOrderPerKind) {
    using engine::Random::Range;
    // What one case should choose. The defaults, 6 sectors and 4 layers, are also what a layout
    // records for square, triangle and hexagon levels, although those kinds have no use for them
    // in their request.
    struct Expected {
        GeneratorRequest request;
        int32_t angles = 6, layers = 4;
        bool deadEnds = false;
    };
    // Replays the polar draws: layers, sectors, dead ends, cleaning. Each Range call moves the
    // generator on, so swapping two of them or adding one changes every later choice and the maze
    // itself.
    const auto polar = [](int level, int subLevel) {
        Expected e;
        // Levels 8 and 9 draw neither layers nor sectors: sub-levels 0, 1 and 2 get 6, 7 and 8
        // sectors.
        if (level == 8 || level == 9) {
            e.layers = 3;
            e.angles = 6 + subLevel;
        } else if (level >= 15) {
            e.layers = Range(4, 6);
            e.angles = Range(6, 11);
        } else if (subLevel == 1) {
            // Levels 13 and 14 differ by sub-level: 0 draws neither number, 1 draws both, and 2
            // draws sectors only and keeps 4 layers.
            e.layers = Range(3, 5);
            e.angles = Range(6, 11);
        } else if (subLevel == 2) {
            e.angles = Range(6, 11);
        }
        // The level test has to stand on the left: below level 21 the draw is then not made at
        // all, and the cleaning draw that follows keeps its place in the sequence.
        if (level >= 21 && Range(0, 2) == 0) {
            e.deadEnds = true;
            e.angles = std::max(e.angles, 9);
        }
        e.request.shouldCleanRedundant = Range(0, 2) == 0;
        e.request.isDeadEndPresent = e.deadEnds;
        return e;
    };
    // The number of draws differs by kind and level. Triangle level 12 makes two, c and t, while
    // triangle level 22 makes four: dead ends, c, t and the request's own dead-end flag.
    const auto board = [](int level, MazeKind kind) {
        Expected e;
        if (level >= 21 && Range(0, 2) == 0) {
            // This flag and the 9 sectors go into the layout's record only; the request's dead-end
            // flag is decided separately below.
            e.deadEnds = true;
            e.angles = 9;
        }
        const bool c = Range(0, 2) == 0;
        e.request.shouldCleanRedundant = c;
        // A hexagon always asks for dead ends and makes no draw for it, whereas a square spends
        // one here.
        if (kind == MazeKind::kHexagon) e.request.isDeadEndPresent = true;
        if (kind == MazeKind::kSquare) e.request.isDeadEndPresent = Range(0, 2) == 0;
        if (kind == MazeKind::kTriangle) {
            e.request.shouldCleanRedundant = Range(0, 2) == 0;  // t; the cleaning draw c goes unused
            // Level 12 never has dead ends and skips the draw through the short circuit, so its
            // generator starts one draw earlier in the sequence than that of other triangle
            // levels.
            e.request.isDeadEndPresent = level != 12 && Range(0, 2) == 0;
        }
        return e;
    };
    const struct {
        int level, subLevel;
        MazeKind kind;
    } cases[] = {
        {8, 1, MazeKind::kPolar},     {9, 0, MazeKind::kPolar},
        {13, 0, MazeKind::kPolar},    {13, 1, MazeKind::kPolar},
        {14, 2, MazeKind::kPolar},    {15, 0, MazeKind::kPolar},
        {23, 0, MazeKind::kPolar},    {23, 1, MazeKind::kPolar},
        {38, 2, MazeKind::kPolar},    {40, 0, MazeKind::kPolar},
        {11, 2, MazeKind::kSquare},   {21, 0, MazeKind::kSquare},
        {36, 1, MazeKind::kSquare},   {12, 1, MazeKind::kTriangle},
        {17, 0, MazeKind::kTriangle}, {22, 2, MazeKind::kTriangle},
        {29, 1, MazeKind::kTriangle}, {25, 0, MazeKind::kHexagon},
        {45, 1, MazeKind::kHexagon},  {kIntMax - 2, 2, MazeKind::kHexagon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " sub " << c.subLevel);
        engine::Random::InitState(GetLevelSeed(c.level, c.subLevel));
        const Expected e = c.kind == MazeKind::kPolar ? polar(c.level, c.subLevel) : board(c.level, c.kind);
        // Taken straight after the expected draws, before the reseeding below discards the state.
        const std::vector<int32_t> next = NextDraws();

        engine::Random::InitState(GetLevelSeed(c.level, c.subLevel));
        LevelLayout layout;
        const GeneratorRequest request = ChooseGenerator(c.level, c.subLevel, layout);
        // Has to be the first check after ChooseGenerator, as another draw in between would shift
        // the comparison. It catches an extra or missing draw even where the chosen values happen
        // to agree.
        EXPECT_EQ(NextDraws(), next);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.shouldCleanRedundant, e.request.shouldCleanRedundant);
        EXPECT_EQ(request.isDeadEndPresent, e.request.isDeadEndPresent);
        EXPECT_EQ(layout.angles, e.angles);
        EXPECT_EQ(layout.layers, e.layers);
        EXPECT_EQ(layout.isDeadEndPresent, e.deadEnds);
    }
}

// From level 21 on an extra draw may add dead ends; the maze then has at least 9 sectors, and 10
// stays 10. Both outcomes of both draws occur over a run of polar levels.
TEST(LevelCatalogueTest, ExtraDeadEndsRaiseSectorsToNine) {
    int raised = 0, keptTen = 0, without = 0;
    // Steps of 5 from 23 visit levels ending in 3 and 8, which are polar, so 76 levels with three
    // mazes each are tried.
    for (int level = 23; level < 400; level += 5) {
        for (int subLevel = 0; subLevel < 3; ++subLevel) {
            engine::Random::InitState(GetLevelSeed(level, subLevel));
            // The layers are drawn only to reach the sectors, which come second in the sequence.
            // The generator is then seeded again so that ChooseGenerator sees the same two
            // numbers.
            const int32_t drawnLayers = engine::Random::Range(4, 6);
            const int32_t drawnSectors = engine::Random::Range(6, 11);
            (void)drawnLayers;
            engine::Random::InitState(GetLevelSeed(level, subLevel));
            LevelLayout layout;
            const GeneratorRequest request = ChooseGenerator(level, subLevel, layout);
            ASSERT_EQ(request.kind, MazeKind::kPolar);
            if (!layout.isDeadEndPresent) {
                EXPECT_EQ(layout.angles, drawnSectors);
                ++without;
                continue;
            }
            EXPECT_EQ(layout.angles, std::max(drawnSectors, 9));
            EXPECT_TRUE(request.isDeadEndPresent);
            // Adds 1 when the condition holds. A draw of 6, 7 or 8 counts as raised and 10 as
            // kept; 9 is unchanged by the maximum and counts as neither.
            raised += drawnSectors < 9;
            keptTen += drawnSectors == 10;
        }
    }
    // Guards against a run in which one of the outcomes never came up and its check was never
    // reached.
    EXPECT_GT(raised, 0);
    EXPECT_GT(keptTen, 0);
    EXPECT_GT(without, 0);
}

// A generated maze is the catalogue's choice, the generator's commands for it, and those commands
// built in the kind's mode; the generator is left right after the generator's last draw, where the
// balls go on drawing.
TEST(LevelCatalogueTest, GeneratedLayoutBuildsTheGeneratorsCommands) {
    for (const auto& [level, subLevel] : std::vector<std::pair<int, int>>{
             {8, 1}, {11, 2}, {12, 1}, {13, 0}, {21, 0}, {23, 2}, {25, 0}, {45, 1}, {46, 2}, {47, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << level << " sub " << subLevel);
        engine::Random::InitState(GetLevelSeed(level, subLevel));
        LevelLayout expected;
        const GeneratorRequest request = ChooseGenerator(level, subLevel, expected);
        const std::vector<BuildCommand> commands = RunGenerator(request);
        // Read before the commands are built, while the draws from GenerateLevelLayout are read
        // after it has built them. Their match therefore also shows that building pieces draws
        // nothing.
        const std::vector<int32_t> next = NextDraws();
        ExecuteBuildCommands(expected.pieces, commands, request.buildMode, request.buildValue);

        const LevelLayout layout = GenerateLevelLayout(level, subLevel);
        EXPECT_EQ(NextDraws(), next);
        ASSERT_FALSE(commands.empty());
        // Equal sizes are asserted before the loops because both lists are indexed together.
        ASSERT_EQ(layout.commands.size(), commands.size());
        ASSERT_EQ(layout.pieces.size(), expected.pieces.size());
        for (std::size_t k = 0; k < commands.size(); ++k) {
            ASSERT_EQ(layout.commands[k].type, commands[k].type);
            ASSERT_EQ(layout.commands[k].point1, commands[k].point1);
            ASSERT_EQ(layout.commands[k].angle1, commands[k].angle1);
        }
        for (std::size_t k = 0; k < expected.pieces.size(); ++k) {
            ASSERT_EQ(layout.pieces[k].position, expected.pieces[k].position);
            ASSERT_EQ(layout.pieces[k].scale, expected.pieces[k].scale);
        }
        EXPECT_EQ(GetInfo(layout), GetInfo(expected));
        EXPECT_EQ(layout.ballsCnt, std::min(500, GetBallsCnt(level)));
    }
}

TEST(LevelCatalogueTest, HexagonWallsAreSegmentsWithATenthOvershoot) {
    for (int level : {25, 45}) {
        SCOPED_TRACE(level);
        const LevelLayout layout = GenerateLevelLayout(level, 0);
        EXPECT_EQ(layout.generator.minDist, level == 25 ? 20 : 35);
        EXPECT_EQ(layout.minPath, level == 25 ? 20 : 35);
        EXPECT_EQ(layout.perfectMultiplier, 1.5f);
        EXPECT_EQ(layout.ballsScale, 0.3f);
        // One piece per command, in the same order, so piece k can be checked against command k:
        // end points 2 apart must give a wall 2.1 long.
        ASSERT_EQ(layout.pieces.size(), layout.commands.size());
        for (std::size_t k = 0; k < layout.pieces.size(); ++k) {
            const BuildCommand& c = layout.commands[k];
            ASSERT_EQ(c.type, BuildCommand::kSegment);
            EXPECT_NEAR(layout.pieces[k].scale.x, glm::distance(c.point1, c.point2) + 0.1f, 1e-4f);
            EXPECT_EQ(layout.pieces[k].scale.y, 0.4f);
        }
    }
}

// Polar walls are 0.4 thick in a maze of 5 rings and 0.8 thick otherwise.
TEST(LevelCatalogueTest, PolarThicknessFollowsTheRingCount) {
    // Walks the levels until one maze of both sorts has been built. The probe only chooses a
    // generator, which is enough to learn the ring count, so full layouts are built just for the
    // two that are needed.
    bool seen[2] = {false, false};  // 5 rings, fewer
    for (int level = 15; level < 200 && !(seen[0] && seen[1]); ++level) {
        for (int subLevel = 0; subLevel < 3; ++subLevel) {
            engine::Random::InitState(GetLevelSeed(level, subLevel));
            LevelLayout probe;
            if (ChooseGenerator(level, subLevel, probe).kind != MazeKind::kPolar) continue;
            const bool fiveRings = probe.layers == 5;
            if (seen[fiveRings ? 0 : 1]) continue;
            seen[fiveRings ? 0 : 1] = true;
            SCOPED_TRACE(testing::Message() << "level " << level << " sub " << subLevel);
            const LevelLayout layout = GenerateLevelLayout(level, subLevel);
            ASSERT_FALSE(layout.pieces.empty());
            for (const WallPiece& p : layout.pieces) ASSERT_EQ(p.scale.y, fiveRings ? 0.4f : 0.8f);
        }
    }
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}

// Far levels build like any other (the catalogue repeats every 10 levels from 45 on), up to the
// largest int, with defined arithmetic for the seed and the ball count.
TEST(LevelCatalogueTest, FarLevelsBuild) {
    std::vector<int> levels = {106, 1000, 65536, 99999, 100000, 715827882, 715827883, kIntMax};
    // With kIntMax itself this makes ten levels in a row, so each last digit occurs once. The loop
    // stops below kIntMax because a test with <= would overflow level.
    for (int level = kIntMax - 9; level < kIntMax; ++level) levels.push_back(level);
    for (int level : levels) {
        for (int subLevel = 0; subLevel < 3; ++subLevel) {
            SCOPED_TRACE(testing::Message() << "level " << level << " sub " << subLevel);
            const LevelLayout layout = GenerateLevelLayout(level, subLevel);
            EXPECT_NE(layout.generator.kind, MazeKind::kHandMade);
            EXPECT_FALSE(layout.pieces.empty());
            // The lowest level here, 106, would have 520 balls, so the limit of 500 applies to all
            // of them.
            EXPECT_EQ(layout.ballsCnt, 500);
        }
    }
    // The lowest ints count as level 1.
    EXPECT_EQ(GenerateLevelLayout(kIntMin, 0).pieces.size(), 36u);
}

// A layout built ahead of time is handed out as it was built, with the global generator left where
// building it leaves it; building ahead leaves the generator alone, whether on this thread or on the
// worker (the game draws meanwhile), and a layout of another level is built afresh.
TEST(LevelCatalogueTest, LayoutsBuiltAheadAreTheSameAsBuiltAtOnce) {
    auto next = [] {
        std::vector<int32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(engine::Random::Range(0, 1 << 30));
        return draws;
    };
    // Compares the sizes first, so the index stays inside both lists, and then the exact position,
    // scale and rotation of the pieces.
    auto same = [](const LevelLayout& a, const LevelLayout& b) {
        if (a.pieces.size() != b.pieces.size() || a.ballsCnt != b.ballsCnt) return false;
        for (size_t i = 0; i < a.pieces.size(); ++i)
            if (a.pieces[i].position != b.pieces[i].position || a.pieces[i].scale != b.pieces[i].scale ||
                a.pieces[i].rotationZ != b.pieces[i].rotationZ)
                return false;
        return true;
    };
    // The two ways of building ahead, each returning the game's draws made meanwhile and after.
    const auto eachMaze = [&](int level) {
        for (int sub = 0; sub < 3; ++sub) PrepareLevelLayout(level, sub);
        return next();
    };
    // PrepareLevelStep returns true while there is still something to build. Drawing between the
    // steps would reveal a step that moves the game's generator.
    const auto stepByStep = [&](int level) {
        std::vector<int32_t> draws;
        // A frame's draws between the steps, as the finish card's effects make them.
        while (PrepareLevelStep(level)) {
            const std::vector<int32_t> frame = next();
            draws.insert(draws.end(), frame.begin(), frame.end());
        }
        const std::vector<int32_t> last = next();
        draws.insert(draws.end(), last.begin(), last.end());
        return draws;
    };
    // One hexagon, one square and one hand-made level.
    for (int level : {95, 96, 3}) {
        SCOPED_TRACE(level);
        ForgetPreparedLayouts();
        std::vector<LevelLayout> atOnce;
        std::vector<std::vector<int32_t>> drawsAfter;
        for (int sub = 0; sub < 3; ++sub) {
            atOnce.push_back(GenerateLevelLayout(level, sub));
            drawsAfter.push_back(next());
        }
        // The two lambdas have different types, so both are wrapped in std::function to stand in
        // one list.
        for (const auto& prepare : {std::function<std::vector<int32_t>(int)>(eachMaze),
                                    std::function<std::vector<int32_t>(int)>(stepByStep)}) {
            // GenerateLevelLayout keeps what it builds, so without this the preparation would find
            // the level done already and test nothing.
            ForgetPreparedLayouts();
            engine::Random::InitState(77);
            const std::vector<int32_t> draws = prepare(level);
            // Replays the same seed with nothing in between. Draws come in groups of four on both
            // sides, so the lengths end up equal, and a preparation that used the global generator
            // would make the sequences differ.
            engine::Random::InitState(77);
            std::vector<int32_t> untouched;
            while (untouched.size() < draws.size()) {
                const std::vector<int32_t> more = next();
                untouched.insert(untouched.end(), more.begin(), more.end());
            }
            EXPECT_EQ(draws, untouched);
            ASSERT_TRUE(IsLevelPrepared(level));
            EXPECT_FALSE(PrepareLevelStep(level)) << "nothing left to build";
            for (int sub = 0; sub < 3; ++sub) {
                EXPECT_TRUE(same(GenerateLevelLayout(level, sub), atOnce[static_cast<size_t>(sub)]));
                // A layout handed out ready-made must still move the generator to where building
                // it would have, since the balls are laid out from there.
                EXPECT_EQ(next(), drawsAfter[static_cast<size_t>(sub)]);
            }
        }
    }
    // Another level's layout is its own.
    PrepareLevelLayout(95, 0);
    // Level 95 is ready and 96 is not, so a lookup that ignored the level would return the same
    // pieces twice.
    EXPECT_FALSE(same(GenerateLevelLayout(96, 0), GenerateLevelLayout(95, 0)));
}

// A level started without its mazes prepared keeps what it built: a restart builds nothing, and
// preparing it again finds it done; the next level's preparation lets it go.
TEST(LevelCatalogueTest, ALevelStartKeepsItsMazesForARestart) {
    // Layouts kept by earlier tests in the same process would otherwise hide whether this start
    // keeps its own.
    ForgetPreparedLayouts();
    for (int sub = 0; sub < 3; ++sub) GenerateLevelLayout(115, sub);
    EXPECT_TRUE(IsLevelPrepared(115));
    EXPECT_FALSE(PrepareLevelStep(115));
    // The new level must be complete as soon as the call returns, and the old one gone.
    PrepareLevel(116);
    EXPECT_TRUE(IsLevelPrepared(116));
    EXPECT_FALSE(IsLevelPrepared(115));
}

// Players' levels must never change under them: every kind and parameter set, hand-made and generated,
// near and far, pinned by the hash of its three mazes.
TEST(LevelCatalogueTest, GoldenLevels) {
    struct Case {
        int level;
        uint64_t hash;
    };
    // A mismatch means that a layout or its draws changed for players, so these values are not to
    // be refreshed merely to make the test pass.
    const Case cases[] = {
        {3, 0xf13fd6f5d326e091ull},      {8, 0xae6af4e20a0f4deeull},   {11, 0xd1fd2645b51004caull},
        {12, 0x5e7c8a2e8102538aull},     {13, 0x645a99ef7c14f01full},  {14, 0x1894280316227183ull},
        {16, 0x8e5be1d47e40593bull},     {21, 0x789c2cf01843ce6dull},  {25, 0x8f3a4a602188783full},
        {35, 0x2bde3ec8fd61689ull},      {45, 0xe2ec1634b8fe4503ull},  {50, 0x79aeeda8a64930d2ull},
        {51, 0xec8bd697adfabce4ull},     {52, 0xb1be580ea2143167ull},  {55, 0x4a4670f890688d34ull},
        {106, 0xa1bfae722cf183ddull},    {250, 0xa31f2d18a62b2ad2ull}, {1000, 0x7d9725709ac9ed84ull},
        {100000, 0x8b25f80c8270c07eull},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.level);
        // On failure the message prints the new hash as a hexadecimal literal, in the same form as
        // the table. LevelHash seeds for itself, so computing it a second time gives the same
        // value.
        EXPECT_EQ(LevelHash(tc.level), tc.hash) << "0x" << std::hex << LevelHash(tc.level) << "ull";
    }
}

}  // namespace
}  // namespace spinfall
