#include "engine/physics/WallGuard.h"

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

// A wall 0.4 thick along y, 4 long along x, 5 tall along z, and a ball of radius 0.3.
const btVector3 kHalf(2.0f, 0.2f, 2.5f);
constexpr int kThin = 1;
constexpr int kDepth = 2;
constexpr float kRadius = 0.3f;

TEST(WallGuardTest, PutsBackOnlyBallsThatWentThroughTheWall) {
    struct Case {
        const char* what;
        btVector3 from, to;
        std::optional<btVector3> back;
    };
    const Case cases[] = {
        {"stays on its side", {0, 0.6f, 0}, {1, 0.5f, 0}, std::nullopt},
        {"presses in but not past the middle", {0, 0.6f, 0}, {0, 0.1f, 0}, std::nullopt},
        {"through from outside goes back", {0.5f, 0.6f, 0}, {0.4f, -0.6f, 0}, btVector3(0.5f, 0.6f, 0)},
        {"past the wall's end is not through", {2.5f, 0.6f, 0}, {2.5f, -0.6f, 0}, std::nullopt},
        {"clear over the wall's top is not through", {0, 0.6f, 3.0f}, {0, -0.6f, 3.0f}, std::nullopt},
        {"over the top edge while touching it is through", {0, 0.6f, 2.6f}, {0, -0.6f, 2.6f},
         btVector3(0, 0.6f, 2.6f)},
        {"over the top edge, grazing it, is through", {0, 0.6f, 2.8f}, {0, -0.6f, 2.8f},
         btVector3(0, 0.6f, 2.8f)},
        {"from inside goes out on its own side", {1, 0.1f, 0}, {1, -0.3f, 0}, btVector3(1, 0.5f, 0)},
        {"from inside below goes out below", {1, -0.1f, 0}, {1, 0.7f, 0}, btVector3(1, -0.5f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<btVector3> back = PutBack(c.from, c.to, kHalf, kThin, kRadius, kDepth);
        ASSERT_EQ(back.has_value(), c.back.has_value());
        if (back) {
            EXPECT_NEAR(back->x(), c.back->x(), 1e-5f);
            EXPECT_NEAR(back->y(), c.back->y(), 1e-5f);
            EXPECT_NEAR(back->z(), c.back->z(), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace engine::physics
