#include "planner/RouteMap.h"

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "maze/LevelCatalogue.h"

namespace spinfall {
namespace {

// A closed 10 x 10 box of walls with a gap in its floor, and a small sealed room inside it.
std::vector<WallPiece> BoxWithGap() {
    const float t = 0.4f;
    return {
        {{0, 5, 0}, {10, t, kWallHeight}, 0},      // top
        {{-5, 0, 0}, {10, t, kWallHeight}, 90},    // left
        {{5, 0, 0}, {10, t, kWallHeight}, 90},     // right
        {{-3, -5, 0}, {4, t, kWallHeight}, 0},     // floor, left of the gap at x in (-1, 1)
        {{3, -5, 0}, {4, t, kWallHeight}, 0},      // floor, right of it
        {{3, 3, 0}, {2, t, kWallHeight}, 0},       // the sealed room's walls: a 2 x 2 square at (3, 2)
        {{3, 1, 0}, {2, t, kWallHeight}, 0},
        {{2, 2, 0}, {2, t, kWallHeight}, 90},
        {{4, 2, 0}, {2, t, kWallHeight}, 90},
    };
}

TEST(RouteMapTest, DistancesLeadOutThroughTheGap) {
    const RouteMap map(BoxWithGap(), 0.25f);
    const std::optional<float> nearGap = map.Distance({0, -4});
    const std::optional<float> farCorner = map.Distance({-4, 4});
    ASSERT_TRUE(nearGap && farCorner);
    // From the top left corner the way runs down to the gap: about 4 across and 8 down more.
    EXPECT_GT(*farCorner - *nearGap, 8.0f);
    EXPECT_LT(*farCorner - *nearGap, 11.0f);
    EXPECT_FALSE(map.Distance({3, 2})) << "the sealed room has no way out";
    EXPECT_EQ(map.Distance({0, -20}), 0.0f) << "off the grid is outside";
}

TEST(RouteMapTest, BallsDropToRestOrOut) {
    const RouteMap map(BoxWithGap(), 0.25f);
    // Gravity straight down: a ball above the gap falls out, one above the floor comes to rest on it.
    EXPECT_EQ(map.Drop(map.FreeCellNear({0, 2}), {0, -1}), -1);
    const int rest = map.Drop(map.FreeCellNear({-3, 2}), {0, -1});
    ASSERT_GE(rest, 0);
    EXPECT_LT(map.CellDistance(rest), map.CellDistance(map.FreeCellNear({-3, 2})));
    // Gravity to the right: the same ball slides to the right wall and stays in the box.
    const int right = map.Drop(map.FreeCellNear({-3, -2}), {1, 0});
    ASSERT_GE(right, 0);
    EXPECT_GT(map.CellDistance(right), 0.0f);
}

TEST(RouteMapTest, BallsSlideAlongSlantedWalls) {
    // A slanted wall's cells form a staircase. A ball lying on a wall slanted 45 degrees or more (the
    // triangle and hexagon boards' walls stand at 60 and 120) slides down it and leaves the grid.
    for (const float slant : {45.0f, 60.0f, 120.0f, 135.0f}) {
        const float a = slant * engine::kDeg2Rad;
        const glm::vec2 along(std::cos(a), std::sin(a));
        const glm::vec2 up = along.x > 0 ? glm::vec2(-along.y, along.x) : glm::vec2(along.y, -along.x);
        const RouteMap map({{{0, 0, 0}, {12, 0.4f, kWallHeight}, slant}}, 0.25f);
        const int start = map.FreeCellNear(2.0f * along + 0.5f * up);
        ASSERT_GE(start, 0) << slant;
        EXPECT_EQ(map.Drop(start, {0, -1}), -1) << "a ball on a wall slanted " << slant << " degrees stuck";
    }
}

TEST(RouteMapTest, WayOutTurnsTheBallToTheGap) {
    const RouteMap map(BoxWithGap(), 0.25f);
    struct Case {
        const char* what;
        glm::vec2 ball;
        float spin;
        bool anyTurn;  // the ball cannot fall out where it rests
    };
    const Case cases[] = {
        {"above the gap, upright: it just falls", {0, 2}, 0, false},
        {"in a floor corner, upright", {-4, -4}, 0, true},
        {"upside down, resting on the top wall", {0, 4}, 180, true},
        {"on its side, against the right wall", {3, -3}, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cell = map.FreeCellNear(c.ball);
        bool out = false;
        const std::optional<std::vector<int8_t>> way = map.WayOut(cell, c.spin, 0, 2000000, true, &out);
        ASSERT_TRUE(way);
        EXPECT_TRUE(out);
        EXPECT_EQ(!way->empty(), c.anyTurn);
        EXPECT_EQ(map.Follow(cell, c.spin, *way), -1) << "the way must bring the ball out";
        // The way is among the shortest: a way that must start the other way round is no shorter.
        if (!way->empty()) {
            const auto other = map.WayOut(cell, c.spin, -way->front());
            if (other) {
                EXPECT_GE(other->size(), way->size());
            }
        }
    }
}

TEST(RouteMapTest, ATurnThatLeftABallInPlaceIsPlannedAround) {
    RouteMap map(BoxWithGap(), 0.25f);
    const int cell = map.FreeCellNear({-4, -4});
    const std::optional<std::vector<int8_t>> way = map.WayOut(cell, 0);
    ASSERT_TRUE(way && !way->empty());
    // The first turn of the way that moves the ball in the model.
    std::vector<int8_t> before;
    float spin = 0;
    while (before.size() < way->size() &&
           map.Follow(cell, 0, before) == map.Follow(cell, 0, std::vector<int8_t>(way->begin(), way->begin() + static_cast<long>(before.size()) + 1))) {
        spin += static_cast<float>((*way)[before.size()]) * RouteMap::kTurnStep;
        before.push_back((*way)[before.size()]);
    }
    ASSERT_LT(before.size(), way->size());
    const int rest = map.Follow(cell, 0, before);
    std::vector<int8_t> moving = before;
    moving.push_back((*way)[before.size()]);
    // In play the ball stayed there at that turn: the map keeps it there, and finds another way out.
    map.Hold(rest, spin + static_cast<float>(moving.back()) * RouteMap::kTurnStep);
    EXPECT_EQ(map.Follow(cell, 0, moving), rest);
    bool out = false;
    const std::optional<std::vector<int8_t>> other = map.WayOut(cell, 0, 0, 2000000, true, &out);
    ASSERT_TRUE(other && out);
    EXPECT_EQ(map.Follow(cell, 0, *other), -1);
    EXPECT_NE(*other, *way);
}

TEST(RouteMapTest, NoWayOutOfASealedRoom) {
    const RouteMap map(BoxWithGap(), 0.25f);
    // The sealed room's cells are walls to the route map; a ball pressed into it finds none free.
    EXPECT_LT(map.FreeCellNear({3, 2}), 0);
    // A ball whose search is cut short gets no way rather than a wrong one.
    EXPECT_FALSE(map.WayOut(map.FreeCellNear({0, 4}), 180, 0, 1));
}

TEST(RouteMapTest, StepsOutOfEveryStateAgreeWithTheSearch) {
    // The table of steps left is built for every state at once; state by state it must give the
    // length of the shortest way that the search finds without nudges, and nothing where the search
    // finds no way out. A small box and a generated maze whose way out turns back and forth.
    const std::vector<WallPiece> mazes[] = {BoxWithGap(), GenerateLevelLayout(35, 2).pieces};
    for (const std::vector<WallPiece>& walls : mazes) {
        const RouteMap map(walls, 0.25f);
        int compared = 0, ways = 0;
        for (int cell = 0; cell < map.width() * map.height(); cell += 97) {
            if (map.FreeCellNear(map.CentreOf(cell)) != cell || map.CellDistance(cell) <= 0) continue;
            for (const float spin : {0.0f, 50.0f, 130.0f, 270.0f}) {
                bool out = false;
                const std::optional<std::vector<int8_t>> way = map.WayOut(cell, spin, 0, 4000000, false, &out);
                const std::optional<int> steps = map.StepsOut(cell, spin);
                SCOPED_TRACE(testing::Message() << "cell " << cell << " at " << spin);
                if (way && out) {
                    ASSERT_TRUE(steps);
                    EXPECT_EQ(*steps, static_cast<int>(way->size()));
                    ++ways;
                } else {
                    EXPECT_FALSE(steps);
                }
                ++compared;
            }
        }
        EXPECT_GT(ways, 20) << "enough states with a way out were compared (of " << compared << ")";
    }
    const RouteMap map(BoxWithGap(), 0.25f);
    EXPECT_EQ(map.StepsOut(-1, 0), 0) << "a ball already out";
}

TEST(RouteMapTest, ABallTheModelCannotBringOutFindsAWayWithNudges) {
    // In level 20's first maze the model, dropping each ball from exactly its resting cell, keeps the
    // crowd among a few resting places from which no turn leads out, while real balls, a ball's
    // width apart, roll on and out: the autoplay turned the maze for two minutes and brought out none.
    const RouteMap map(GenerateLevelLayout(20, 0).pieces, 0.25f);
    const int cell = map.FreeCellNear({-5.45f, -11.05f});
    ASSERT_GE(cell, 0);
    bool out = true;
    EXPECT_TRUE(map.WayOut(cell, 159, 0, 2000000, false, &out));
    EXPECT_FALSE(out) << "without nudges the way only comes nearer";
    const std::optional<std::vector<int8_t>> nudged = map.WayOut(cell, 159, 0, 2000000, true, &out);
    ASSERT_TRUE(nudged);
    EXPECT_TRUE(out);
    EXPECT_LT(nudged->size(), 200u) << "a way of some turns, not a search that wandered";
}

}  // namespace
}  // namespace spinfall
