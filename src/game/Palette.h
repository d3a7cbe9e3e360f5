#pragma once

#include <array>

#include "engine/math/Math.h"

// The level colours. Each block of five levels has its own row of the table; the rows repeat every
// 30 levels. The level flow copies column 0 of a level's row into the wall colour (every wall piece of
// the level's three mazes is painted with it) and column 2 into the level's accent colour.
namespace spinfall {

inline constexpr int kPaletteRows = 6;
inline constexpr int kPaletteColumns = 3;
inline constexpr int kLevelsPerPaletteRow = 5;

inline constexpr int kMazeColorColumn = 0;   // wall colour
inline constexpr int kLightShadeColumn = 1;  // a lighter shade of the wall colour; nothing reads it yet
inline constexpr int kBallColorColumn = 2;   // accent colour

namespace detail {
// An 8-bit colour as floats k / 255, alpha 1.
constexpr engine::Color Rgb8(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}
}  // namespace detail

// mapColors[row][column]; row 0 serves levels 1 to 5, row 1 levels 6 to 10, and so on.
inline constexpr std::array<std::array<engine::Color, kPaletteColumns>, kPaletteRows> mapColors = {{
    {detail::Rgb8(49, 56, 255), detail::Rgb8(148, 157, 255), detail::Rgb8(255, 168, 0)},   // blue
    {detail::Rgb8(255, 49, 64), detail::Rgb8(255, 148, 179), detail::Rgb8(231, 255, 0)},   // red
    {detail::Rgb8(169, 49, 255), detail::Rgb8(195, 148, 255), detail::Rgb8(192, 255, 0)},  // violet
    {detail::Rgb8(40, 180, 56), detail::Rgb8(130, 207, 148), detail::Rgb8(255, 184, 0)},   // green
    {detail::Rgb8(255, 49, 228), detail::Rgb8(255, 148, 255), detail::Rgb8(192, 255, 0)},  // magenta
    {detail::Rgb8(180, 124, 40), detail::Rgb8(207, 197, 130), detail::Rgb8(255, 0, 3)},    // brown
}};

// The palette row of a level: ((level - 1) / 5) mod 6. Levels below 1 are treated as level 1, so the
// row is in [0, kPaletteRows) for every int level.
int GetPaletteRow(int level);

// Column 0 (wall colour) and column 2 (accent colour) of the level's row.
engine::Color GetMazeColor(int level);
engine::Color GetBallColor(int level);

}  // namespace spinfall
