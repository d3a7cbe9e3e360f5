#include "engine/physics/WallGuard.h"

#include <vector>

#include <LinearMath/btQuaternion.h>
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

// A wall piece in a maze's frame: centre, turn about z (degrees), length along its own x.
GuardBox Piece(btVector3 centre, float degrees, float length) {
    const btMatrix3x3 rotation(btQuaternion(btVector3(0, 0, 1), degrees * 0.017453292f));
    const btVector3 half(0.5f * length, 0.2f, 2.5f);
    btVector3 extent = rotation.absolute() * half;
    return {centre, rotation.transpose(), half, kThin, kDepth, centre - extent, centre + extent};
}

// Where two pieces of a triangle maze meet at 60 degrees they overlap; a ball pressed into both.
TEST(WallGuardTest, AtAJointABallIsNeverPushedThroughTheOtherPiece) {
    const std::vector<GuardBox> joint{Piece({0, 0, 0}, 0, 4.0f), Piece({-1.3f, 0.866f, 0}, 60, 2.2f)};
    auto all = [&](const btVector3&, const btVector3&, auto&& visit) {
        for (int j = 0; j < static_cast<int>(joint.size()); ++j)
            if (visit(j)) return true;
        return false;
    };
    const btVector3 across60(-0.866f, 0.5f, 0);
    struct Case {
        const char* what;
        btVector3 from, to, back;
    };
    const Case cases[] = {
        // Pushed out across the slanted piece it would land below the flat one's middle.
        {"inside both, through the slanted one: back where it was", {-1.6f, 0.14f, 0},
         btVector3(-1.6f, 0.14f, 0) + 0.2f * across60, {-1.6f, 0.14f, 0}},
        // Away from the joint the push out is safe and is kept.
        {"inside the slanted one only: pushed out", {-0.9f, 1.3f, 0}, btVector3(-0.9f, 1.3f, 0) + 0.3f * across60,
         {-0.5791f, 1.1147f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<btVector3> back = PutBackAmong(joint, c.from, c.to, kRadius, all);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x(), c.back.x(), 1e-3f);
        EXPECT_NEAR(back->y(), c.back.y(), 1e-3f);
    }
    EXPECT_FALSE(PutBackAmong(joint, btVector3(0, 0.6f, 0), btVector3(0.5f, 0.6f, 0), kRadius, all)) << "a free move";
}

}  // namespace
}  // namespace engine::physics
