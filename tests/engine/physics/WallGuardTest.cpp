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

// The guard's look-up of the boxes near a move: here every box, in order.
auto AllOf(const std::vector<GuardBox>& boxes) {
    return [&boxes](const btVector3&, const btVector3&, auto&& visit) {
        for (int j = 0; j < static_cast<int>(boxes.size()); ++j)
            if (visit(j)) return true;
        return false;
    };
}

// Where two pieces of a maze meet at a joint they overlap; a ball pressed into both.
TEST(WallGuardTest, AtAJointABallIsNeverPushedThroughTheOtherPieceNorHeldInside) {
    struct Case {
        const char* what;
        std::vector<GuardBox> joint;
        btVector3 from, to;
    };
    const btVector3 across60(-0.866f, 0.5f, 0);
    const Case cases[] = {
        // Pieces of a triangle maze at 60 degrees. Pushed out across the slanted piece alone the
        // ball would land below the flat one's middle.
        {"inside both, through the slanted one",
         {Piece({0, 0, 0}, 0, 4.0f), Piece({-1.3f, 0.866f, 0}, 60, 2.2f)},
         {-1.6f, 0.14f, 0},
         btVector3(-1.6f, 0.14f, 0) + 0.2f * across60},
        // A ball seen held for 40 s in a polar maze's joint, sitting on the flat piece's middle plane.
        {"on one piece's middle, inside the other",
         {Piece({3.187f, -8.083f, 0}, 0, 2.433f), Piece({1.594f, -7.073f, 0}, 112.91f, 2.294f)},
         {2.0f, -8.083f, 0},
         {2.02f, -8.09f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto all = AllOf(c.joint);
        const std::optional<btVector3> back = PutBackAmong(c.joint, c.from, c.to, kRadius, all);
        ASSERT_TRUE(back.has_value());
        // Out of both pieces, touching each face on the side of its middle plane where it started.
        for (const GuardBox& g : c.joint) {
            const btVector3 n = g.toBox.getRow(kThin);
            const float start = (c.from - g.centre).dot(n), end = (*back - g.centre).dot(n);
            EXPECT_TRUE(start == 0 || (start > 0) == (end > 0)) << "crossed a piece's middle";
            EXPECT_GE(std::abs(end), g.half.y() + kRadius - 1e-4f) << "still inside a piece";
        }
        EXPECT_LT((*back - c.from).length(), 1.0f) << "moved no further than out of the joint";
        // Played again from there, the ball moves freely.
        EXPECT_FALSE(PutBackAmong(c.joint, *back, *back + btVector3(0.05f, 0.05f, 0), kRadius, all));
    }
    const std::vector<GuardBox> joint{Piece({0, 0, 0}, 0, 4.0f), Piece({-1.3f, 0.866f, 0}, 60, 2.2f)};
    const auto all = AllOf(joint);
    // Away from the joint the push out is safe and is kept.
    const std::optional<btVector3> out =
        PutBackAmong(joint, btVector3(-0.9f, 1.3f, 0), btVector3(-0.9f, 1.3f, 0) + 0.3f * across60, kRadius, all);
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->x(), -0.5791f, 1e-3f);
    EXPECT_NEAR(out->y(), 1.1147f, 1e-3f);
    EXPECT_FALSE(PutBackAmong(joint, btVector3(0, 0.6f, 0), btVector3(0.5f, 0.6f, 0), kRadius, all)) << "a free move";
}

}  // namespace
}  // namespace engine::physics
