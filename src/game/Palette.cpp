#include "game/Palette.h"

namespace spinfall {

int GetPaletteRow(int level) {
    if (level < 1) level = 1;  // level - 1 is then never negative and never overflows
    return ((level - 1) / kLevelsPerPaletteRow) % kPaletteRows;
}

engine::Color GetMazeColor(int level) {
    return mapColors[GetPaletteRow(level)][kMazeColorColumn];
}

engine::Color GetBallColor(int level) {
    return mapColors[GetPaletteRow(level)][kBallColorColumn];
}

}  // namespace spinfall
