#include "maze/WallBuilders.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace spinfall {
namespace {

constexpr float kEps = 1e-4f;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A corner of a piece in maze coordinates: sx, sy = +-1 pick the end along the wall and the face
// (local +y is the outer face of a ring piece).
glm::vec2 Corner(const WallPiece& p, float sx, float sy) {
    const double rz = p.rotationZ * kDegToRad;
    const double lx = sx * p.scale.x * 0.5, ly = sy * p.scale.y * 0.5;
    return {static_cast<float>(p.position.x + std::cos(rz) * lx - std::sin(rz) * ly),
            static_cast<float>(p.position.y + std::sin(rz) * lx + std::cos(rz) * ly)};
}

// Centre angle of a piece, degrees clockwise from the top, in [0, 360).
double CentreAngle(const WallPiece& p) {
    double a = std::atan2(p.position.x, p.position.y) / kDegToRad;
    return a < 0 ? a + 360 : a;
}

void ExpectOnRing(const WallPiece& p, float radius, double angleDegrees, float length, float depth) {
    const double theta = angleDegrees * kDegToRad;
    EXPECT_NEAR(p.position.x, radius * std::sin(theta), kEps);
    EXPECT_NEAR(p.position.y, radius * std::cos(theta), kEps);
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_NEAR(p.scale.x, length, kEps);
    EXPECT_EQ(p.scale.y, depth);
    EXPECT_EQ(p.scale.z, 5.0f);
    EXPECT_NEAR(p.rotationZ, -angleDegrees, 1e-3);
}

// Each piece's clockwise outer corner meets the next piece's counter-clockwise outer corner: this
// pins the rotation sign, the length formula and the step between pieces at once.
void ExpectOuterFacesMeet(const std::vector<WallPiece>& pieces) {
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        const glm::vec2 a = Corner(pieces[k], +1, +1), b = Corner(pieces[k + 1], -1, +1);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
}

TEST(WallBuildersTest, CircleLeavesOutBrokenChainsAndLaysPiecesAlongTheTangent) {
    std::vector<WallPiece> out;
    std::vector<int> broken = {38, 39, 0, 1};
    GenerateCircle(out, 11, 40, broken, 1);
    ASSERT_EQ(out.size(), 36u);
    const float length = 23.0f * static_cast<float>(std::tan(4.5 * kDegToRad));
    EXPECT_NEAR(length, 1.81f, 0.005f);
    for (std::size_t k = 0; k < out.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectOnRing(out[k], 11, 9.0 * static_cast<double>(k + 2), length, 1);
    }
    ExpectOuterFacesMeet(out);
}

TEST(WallBuildersTest, CircleSortsTheCallersListAndIgnoresStrayIndices) {
    struct Case {
        int chainsCnt;
        std::vector<int> broken;
        std::vector<int> sorted;
        std::vector<int> placedChains;
    };
    const Case cases[] = {
        {30, {1, 0, 29}, {0, 1, 29}, {}},  // placedChains empty: 2..28, checked by count below
        {6, {7, -1, 3, 3, 6}, {-1, 3, 3, 6, 7}, {0, 1, 2, 4, 5}},
        {4, {}, {}, {0, 1, 2, 3}},
        {0, {2, 1}, {1, 2}, {}},
        {-3, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chainsCnt);
        std::vector<WallPiece> out;
        std::vector<int> broken = c.broken;
        GenerateCircle(out, 5, c.chainsCnt, broken, 1);
        EXPECT_EQ(broken, c.sorted);
        if (c.chainsCnt == 30) {
            ASSERT_EQ(out.size(), 27u);
            EXPECT_NEAR(CentreAngle(out.front()), 24.0, 1e-3);  // chain 2
            EXPECT_NEAR(CentreAngle(out.back()), 336.0, 1e-3);  // chain 28
            continue;
        }
        ASSERT_EQ(out.size(), c.placedChains.size());
        for (std::size_t k = 0; k < out.size(); ++k)
            EXPECT_NEAR(CentreAngle(out[k]), 360.0 / c.chainsCnt * c.placedChains[k], 1e-3);
    }
}

TEST(WallBuildersTest, LerpPieceCounts) {
    struct Case {
        float from, to;
        std::size_t pieces;
    };
    const Case cases[] = {
        {25, 335, 31},  // one piece per full 10 degrees
        {80, 40, 33},   // crosses 0: 28 pieces from 80 to 360, 5 from 0 to 40
        {0, 10, 5},     // never fewer than 5
        {3, 9.5f, 5},  {0, 360, 36}, {0, 59.9f, 5}, {0, 60, 6},
        {-5, 5, 5},    {90, 90, 5},  {359, 1, 10},  // both halves of a crossing arc have at least 5 pieces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        std::vector<WallPiece> out;
        GenerateLerp(out, 5, c.from, c.to, 1);
        EXPECT_EQ(out.size(), c.pieces);
    }
}

TEST(WallBuildersTest, LerpPlacesEqualPiecesWhoseOuterFacesMeet) {
    std::vector<WallPiece> out;
    GenerateLerp(out, 5, 25, 335, 1);
    ASSERT_EQ(out.size(), 31u);
    const float length = 11.0f * static_cast<float>(std::tan(5.0 * kDegToRad));
    for (std::size_t k = 0; k < out.size(); ++k) {
        SCOPED_TRACE(k);
        ExpectOnRing(out[k], 5, 30.0 + 10.0 * static_cast<double>(k), length, 1);
    }
    ExpectOuterFacesMeet(out);
}

TEST(WallBuildersTest, LerpAcrossZeroIsBuiltAsTwoArcs) {
    std::vector<WallPiece> out;
    GenerateLerp(out, 5, 80, 40, 0.5f);
    ASSERT_EQ(out.size(), 33u);
    // 80..360 in 28 pieces of 10 degrees, then 0..40 in 5 pieces of 8 degrees.
    EXPECT_NEAR(CentreAngle(out[0]), 85.0, 1e-3);
    EXPECT_NEAR(CentreAngle(out[27]), 355.0, 1e-3);
    EXPECT_NEAR(CentreAngle(out[28]), 4.0, 1e-3);
    EXPECT_NEAR(CentreAngle(out[32]), 36.0, 1e-3);
    EXPECT_NEAR(out[0].scale.x, 2 * 5.25f * std::tan(5.0 * kDegToRad), kEps);
    EXPECT_NEAR(out[28].scale.x, 2 * 5.25f * std::tan(4.0 * kDegToRad), kEps);
    // The rotation continues from about -355 on the first arc to -4 on the second (same tangent).
    EXPECT_NEAR(out[27].rotationZ, -355.0f, 1e-3f);
    EXPECT_NEAR(out[28].rotationZ, -4.0f, 1e-3f);
}

TEST(WallBuildersTest, LerpNegativeStartIsCentredOnTheTopAndEqualEndsGiveZeroLength) {
    std::vector<WallPiece> out;
    GenerateLerp(out, 8, -5, 5, 1);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_NEAR(out[2].position.x, 0.0f, kEps);
    EXPECT_NEAR(out[2].position.y, 8.0f, kEps);
    EXPECT_NEAR(out[0].rotationZ, 4.0f, 1e-4f);  // centre at -4 degrees, left of the top

    out.clear();
    GenerateLerp(out, 11, 90, 90, 1);
    ASSERT_EQ(out.size(), 5u);
    for (const WallPiece& p : out) ExpectOnRing(p, 11, 90, 0, 1);
}

// A crossing arc whose start is beyond 360 or whose end is below 0 used to split forever; it now
// wraps into one turn and describes the same arc on screen.
TEST(WallBuildersTest, LerpOutOfRangeAndNonFiniteAnglesEnd) {
    struct Case {
        float from, to;
        std::size_t pieces;
        double firstCentre;
    };
    const Case cases[] = {
        {10, -5, 34, 10 + 345.0 / 68},  // 10..355
        {400, 50, 5, 41},               // 40..50
        {400, 30, 37, 45},              // 40..360, 0..30
        {720, 10, 5, 1},                // 0..10
        {-90, -400, 5, 275},            // 270..320
        {-5, -10, 40, 355.5},           // 355..360, 0..350
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        std::vector<WallPiece> out;
        GenerateLerp(out, 5, c.from, c.to, 1);
        ASSERT_EQ(out.size(), c.pieces);
        EXPECT_NEAR(CentreAngle(out[0]), c.firstCentre, 1e-3);
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<WallPiece> out;
    GenerateLerp(out, 5, nan, 10, 1);
    EXPECT_EQ(out.size(), 5u);
    out.clear();
    GenerateLerp(out, 5, inf, 10, 1);
    EXPECT_EQ(out.size(), 5u);
    out.clear();
    GenerateLerp(out, 5, 0, 1e30f, 1);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(kMaxArcPieces));
}

TEST(WallBuildersTest, BlockSpansTheRadiiPlusAThicknessAlongTheRadius) {
    std::vector<WallPiece> out;
    GenerateBlock(out, 5, 11, 90, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].position.x, 8.0f, kEps);
    EXPECT_NEAR(out[0].position.y, 0.0f, kEps);
    EXPECT_EQ(out[0].scale, glm::vec3(7, 1, 5));
    EXPECT_EQ(out[0].rotationZ, -180.0f);

    // At 38 degrees the piece's ends lie on radius 5 - 0.5 and 13 + 0.5 along that direction.
    out.clear();
    GenerateBlock(out, 5, 13, 38, 1);
    const glm::vec2 inner = Corner(out[0], +1, 0), outer = Corner(out[0], -1, 0);
    EXPECT_NEAR(glm::length(inner), 4.5f, kEps);
    EXPECT_NEAR(glm::length(outer), 13.5f, kEps);
    EXPECT_NEAR(std::atan2(outer.x, outer.y) / kDegToRad, 38.0, 1e-3);
}

TEST(WallBuildersTest, SegmentJoinsItsPointsWithAnOvershoot) {
    std::vector<WallPiece> out;
    GenerateSegment(out, {0, 0}, {3, 4}, 0.4f, 0.1f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, glm::vec3(1.5f, 2.0f, 0.0f));
    EXPECT_NEAR(out[0].scale.x, 5.1f, kEps);
    EXPECT_EQ(out[0].scale.y, 0.4f);
    EXPECT_EQ(out[0].scale.z, 5.0f);
    EXPECT_NEAR(out[0].rotationZ, 53.1301f, 1e-3f);

    // Ends beyond the points by half the extra length each; a segment drawn right to left turns 180.
    out.clear();
    GenerateSegment(out, {2, -1}, {-2, -1}, 0.4f, 0.4f);
    EXPECT_NEAR(Corner(out[0], -1, 0).x, 2.2f, kEps);
    EXPECT_NEAR(Corner(out[0], +1, 0).x, -2.2f, kEps);
    EXPECT_NEAR(std::abs(out[0].rotationZ), 180.0f, 1e-4f);
}

TEST(WallBuildersTest, BuildersAppendWithoutTouchingEarlierPieces) {
    std::vector<WallPiece> out;
    GenerateBlock(out, 5, 11, 0, 1);
    const WallPiece first = out[0];
    std::vector<int> none;
    GenerateCircle(out, 5, 10, none, 1);
    GenerateLerp(out, 5, 0, 90, 1);
    GenerateSegment(out, {0, 0}, {1, 0}, 0.4f, 0);
    EXPECT_EQ(out.size(), 1u + 10u + 9u + 1u);
    EXPECT_EQ(out[0].position, first.position);
}

bool SamePieces(const std::vector<WallPiece>& a, const std::vector<WallPiece>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].position != b[k].position || a[k].scale != b[k].scale || a[k].rotationZ != b[k].rotationZ)
            return false;
    }
    return true;
}

TEST(WallBuildersTest, ArcAndBlockModeBuildsArcsAndBlocksAndSkipsTheRest) {
    std::vector<BuildCommand> commands(5);
    commands[0].AssignLerp(17, 350, 10);  // crosses 0
    commands[1].AssignBlock(5, 11, 90);
    commands[2].AssignSegment({0, 0}, {3, 4});
    // commands[3] stays fresh (type 0)
    commands[4].AssignSegment({1, 1}, {2, 2}).AssignLerp(8, 0, 60);  // kind changed to an arc
    std::vector<WallPiece> built;
    ExecuteBuildCommands(built, commands, BuildMode::kArcAndBlock, 0.8f);

    std::vector<WallPiece> expected;
    GenerateLerp(expected, 17, 350, 10, 0.8f);
    GenerateBlock(expected, 5, 11, 90, 0.8f);
    GenerateLerp(expected, 8, 0, 60, 0.8f);
    EXPECT_EQ(built.size(), 5u + 5u + 1u + 6u);
    EXPECT_TRUE(SamePieces(built, expected));
}

TEST(WallBuildersTest, SegmentModeBuildsEveryCommandAsASegment) {
    std::vector<BuildCommand> commands(3);
    commands[0].AssignSegment({0, 0}, {3, 4});
    commands[1].AssignRSegment({1, 2}, {1, 6});  // stored as (2, 1) -> (6, 1)
    commands[2].AssignLerp(5, 0, 90);            // no points: a piece of just the overshoot at 0
    std::vector<WallPiece> built;
    ExecuteBuildCommands(built, commands, BuildMode::kSegment, 0.1f);
    ASSERT_EQ(built.size(), 3u);
    for (const WallPiece& p : built) EXPECT_EQ(p.scale.y, kSegmentThickness);
    EXPECT_NEAR(built[0].scale.x, 5.1f, kEps);
    EXPECT_EQ(built[1].position, glm::vec3(4, 1, 0));
    EXPECT_NEAR(built[1].scale.x, 4.1f, kEps);
    EXPECT_EQ(built[1].rotationZ, 0.0f);
    EXPECT_EQ(built[2].position, glm::vec3(0.0f));
    EXPECT_NEAR(built[2].scale.x, 0.1f, kEps);

    built.clear();
    ExecuteBuildCommands(built, commands, BuildMode::kNone, 0.1f);
    EXPECT_TRUE(built.empty());
}

}  // namespace
}  // namespace spinfall
