/*
 * Pins which palette row a level number selects and the exact colours stored in several rows. Five
 * consecutive levels share a row, and the six rows then repeat.
 */
#include "game/Palette.h"

#include <limits>

#include <gtest/gtest.h>

namespace spinfall {
namespace {

TEST(PaletteTest, RowPerLevelRepeatsEveryThirtyLevelsAndIsNeverNegative) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The row is (level - 1) / 5 mod 6: level 26 gives 25 / 5 = 5, and level 31 gives 6, which
    // wraps to 0. The lower limit must apply before the subtraction, because kMin - 1 would
    // overflow.
    const struct {
        int level;
        int row;
    } cases[] = {
        {1, 0},  {5, 0},  {6, 1},    {10, 1},     {11, 2},   {26, 5},
        {30, 5}, {31, 0}, {36, 1},   {100000, 1}, {kMax, 1},  // (2147483646 / 5) mod 6
        {0, 0},  {-4, 0}, {kMin, 0},                          // below 1 counts as level 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GetPaletteRow(c.level), c.row);
    }
}

TEST(PaletteTest, ColoursAreEightBitValuesOverTwoFiftyFive) {
    // 0.19215687 is 49 / 255 and 0.21960784 is 56 / 255; the comparison is exact.
    EXPECT_EQ(mapColors[0][kMazeColorColumn], engine::Color(0.19215687f, 0.21960784f, 1.0f, 1.0f));
    // Level 5 has blue walls and an orange accent; level 6 turns them red with a yellow accent.
    EXPECT_EQ(GetMazeColor(5), engine::Color(49 / 255.0f, 56 / 255.0f, 1.0f));
    EXPECT_EQ(GetBallColor(5), engine::Color(1.0f, 168 / 255.0f, 0.0f));
    EXPECT_EQ(GetMazeColor(6), engine::Color(1.0f, 49 / 255.0f, 64 / 255.0f));
    EXPECT_EQ(GetBallColor(6), engine::Color(231 / 255.0f, 1.0f, 0.0f));
    EXPECT_EQ(GetMazeColor(30), engine::Color(180 / 255.0f, 124 / 255.0f, 40 / 255.0f));
    EXPECT_EQ(GetBallColor(30), engine::Color(1.0f, 0.0f, 3 / 255.0f));
    // Row 3 serves levels 16 to 20.
    EXPECT_EQ(mapColors[3][kLightShadeColumn], engine::Color(130 / 255.0f, 207 / 255.0f, 148 / 255.0f));
}

}  // namespace
}  // namespace spinfall
