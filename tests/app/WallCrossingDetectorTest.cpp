/*
 * Builds a detector from three walls, each given by centre, size and turn about z, and asks it
 * about single moves from one point to another. Every move is tried in both directions.
 */
#include "app/WallCrossingDetector.h"

#include <gtest/gtest.h>

namespace spinfall {
namespace {

// One wall 4 long along x and 0.4 thick, centred at (0, 5), one turned upright at (6, 0), and a
// short piece of a ring, 0.6 long and 1 thick, at (0, -5).
TEST(WallCrossingDetectorTest, CountsOnlyMovesThroughAWall) {
    const WallCrossingDetector detector({{{0, 5, 0}, {4, 0.4f, kWallHeight}, 0.0f},
                                         {{6, 0, 0}, {4, 0.4f, kWallHeight}, 90.0f},
                                         {{0, -5, 0}, {0.6f, 1.0f, kWallHeight}, 0.0f}});
    struct Case {
        const char* what;
        glm::vec3 from, to;
        bool crosses;
    };
    // The last row tells thickness from length: the piece spans x -0.3 to 0.3 and y -5.5 to -4.5,
    // so the move at y = -4.8 passes both short ends yet never goes from one face to the other.
    const Case cases[] = {
        {"stays below the wall", {0, 4.5f, 0}, {1, 4.6f, 0}, false},
        {"through its middle", {0, 4.5f, 0}, {0.2f, 5.5f, 0}, true},
        {"round its end", {2.3f, 4.5f, 0}, {2.3f, 5.5f, 0}, false},
        {"over its edge while touching it", {0, 4.5f, 2.7f}, {0, 5.5f, 2.7f}, true},
        {"far behind it, outside the maze", {0, 4.5f, 5.0f}, {0, 5.5f, 5.0f}, false},
        {"through the upright one", {5.5f, 1, 0}, {6.5f, 1.2f, 0}, true},
        {"beside the upright one", {5.5f, 2.5f, 0}, {6.5f, 2.5f, 0}, false},
        {"through the ring piece's thickness", {0.1f, -5.8f, 0}, {0.1f, -4.2f, 0}, true},
        {"pressed into the ring piece, sliding along it", {-0.5f, -4.8f, 0}, {0.5f, -4.8f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detector.Crosses(c.from, c.to), c.crosses);
        // The answer must not depend on which side the ball starts from.
        EXPECT_EQ(detector.Crosses(c.to, c.from), c.crosses);
    }
}

}  // namespace
}  // namespace spinfall
