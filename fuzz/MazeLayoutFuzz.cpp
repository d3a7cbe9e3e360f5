// Maze layouts for arbitrary levels and sub-levels: building one never crashes, and every wall piece
// is finite, inside the play area and of a sensible size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "maze/LevelCatalogue.h"

namespace {

// Far beyond the outer ring (radius 17) and the thickest wall, yet small enough to catch garbage.
constexpr float kMaxExtent = 100.0f;

bool Sensible(float value) {
    return std::isfinite(value) && std::fabs(value) < kMaxExtent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    uint32_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const int level = 1 + static_cast<int>(raw % 0x7fffffffu);  // 1 to INT_MAX
    const int subLevel = data[4] % 3;

    const spinfall::LevelLayout layout = spinfall::GenerateLevelLayout(level, subLevel);
    if (layout.ballsCnt <= 0) std::abort();
    for (const spinfall::WallPiece& piece : layout.pieces) {
        for (int i = 0; i < 3; ++i)
            if (!Sensible(piece.position[i]) || !Sensible(piece.scale[i])) std::abort();
        if (!std::isfinite(piece.rotationZ)) std::abort();
    }
    return 0;
}
