#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Euler (x, y, z) turns first about z, then x, then y. With (90, 90, 90), +x goes to +y (z), to +z
// (x), to +x (y); +y goes to -x, stays -x, then to +z.
TEST(MathTest, EulerOrderIsZThenXThenY) {
    ExpectNear(Euler(90, 90, 90) * glm::vec3(1, 0, 0), {1, 0, 0});
    ExpectNear(Euler(90, 90, 90) * glm::vec3(0, 1, 0), {0, 0, 1});
    // A positive turn about z alone takes +x toward +y (counter-clockwise on screen).
    ExpectNear(Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
    // A tilt of 90 about x takes +y to +z: the maze faces edge-on.
    ExpectNear(Euler(90, 0, 0) * glm::vec3(0, 1, 0), {0, 0, 1});
}

TEST(MathTest, HsvToRgbPrimaryHues) {
    struct Case {
        float hueDegrees;
        Color expected;
    };
    const Case cases[] = {
        {0, {1, 0, 0}}, {60, {1, 1, 0}}, {120, {0, 1, 0}}, {190, {0, 0.8333333f, 1}},
        {240, {0, 0, 1}}, {360, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hueDegrees);
        const Color got = HSVToRGB(c.hueDegrees / 360.0f, 1, 1);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_EQ(got.a, 1.0f);
    }
    const Color grey = HSVToRGB(0.3f, 0, 0.5f);
    EXPECT_EQ(grey, Color(0.5f, 0.5f, 0.5f));
}

TEST(MathTest, MoveTowardsLandsExactly) {
    float v = 0;
    v = MoveTowards(v, 25, 10);
    EXPECT_EQ(v, 10);
    v = MoveTowards(v, 25, 10);
    EXPECT_EQ(v, 20);
    v = MoveTowards(v, 25, 10);
    EXPECT_EQ(v, 25);
    EXPECT_EQ(MoveTowards(0, -3, 10), -3);
}

}  // namespace
}  // namespace engine
