#include "planner/LegProbe.h"

#include <gtest/gtest.h>

#include "planner/RouteMap.h"

namespace spinfall {
namespace {

constexpr float kRadius = 0.3f;
constexpr float kWall = 0.4f;

// A closed 10 x 10 box with a gap in its floor at x in (-1, 1), and a sealed 2 x 2 room at (3, 2).
std::vector<WallPiece> Box() {
    return {
        {{0, 5, 0}, {10, kWall, kWallHeight}, 0},  {{-5, 0, 0}, {10, kWall, kWallHeight}, 90},
        {{5, 0, 0}, {10, kWall, kWallHeight}, 90}, {{-3, -5, 0}, {4, kWall, kWallHeight}, 0},
        {{3, -5, 0}, {4, kWall, kWallHeight}, 0},  {{3, 3, 0}, {2, kWall, kWallHeight}, 0},
        {{3, 1, 0}, {2, kWall, kWallHeight}, 0},   {{2, 2, 0}, {2, kWall, kWallHeight}, 90},
        {{4, 2, 0}, {2, kWall, kWallHeight}, 90},
    };
}

LegProbe::Leg Turn(float from, float to, float degreesPerSecond = 30) {
    LegProbe::Leg leg;
    leg.fromDegrees = from;
    leg.toDegrees = to;
    leg.degreesPerSecond = degreesPerSecond;
    return leg;
}

TEST(LegProbeTest, ABallFallsRollsAndLeavesAsTheTurnedMazeTakesIt) {
    const RouteMap map(Box(), 0.8f * kRadius);
    LegProbe probe(Box(), kRadius, engine::PhysicsSettings{});
    const float floorTop = -5 + 0.5f * kWall + kRadius;

    // Standing still, a ball let go mid-air falls onto the floor and rests there.
    LegProbe::Outcome rest = probe.Play({-3, 0}, {0, 0}, Turn(0, 0), map);
    EXPECT_FALSE(rest.out);
    EXPECT_NEAR(rest.position.y, floorTop, 0.05f);
    EXPECT_NEAR(rest.position.x, -3, 0.2f);

    // Turned clockwise, down points right in the maze: the ball rolls into the gap and out.
    EXPECT_TRUE(probe.Play({-3, floorTop}, {0, 0}, Turn(0, -30), map).out);

    // Turned counter-clockwise, it rolls into the left corner and stays in the maze.
    rest = probe.Play({-3, floorTop}, {0, 0}, Turn(0, 30), map);
    EXPECT_FALSE(rest.out);
    EXPECT_NEAR(rest.position.x, -5 + 0.5f * kWall + kRadius, 0.1f);

    // A ball thrown fast along the floor keeps its speed: it flies over the gap.
    LegProbe::Leg still = Turn(0, 0);
    still.settleSeconds = 0.5f;
    rest = probe.Play({-3, floorTop}, {12, 0}, still, map);
    EXPECT_FALSE(rest.out);
    EXPECT_GT(rest.position.x, 1.0f);  // beyond the gap
}

TEST(LegProbeTest, ABallInASealedRoomStaysThereThroughFastTurns) {
    const RouteMap map(Box(), 0.8f * kRadius);
    LegProbe probe(Box(), kRadius, engine::PhysicsSettings{});
    for (const float to : {360.0f, -360.0f, 720.0f}) {
        const LegProbe::Outcome end = probe.Play({3, 2}, {0, 0}, Turn(0, to, 180), map);
        EXPECT_FALSE(end.out) << to;
        EXPECT_LT(std::abs(end.position.x - 3), 1.0f) << to;
        EXPECT_LT(std::abs(end.position.y - 2), 1.0f) << to;
    }
}

}  // namespace
}  // namespace spinfall
