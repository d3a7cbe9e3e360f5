#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "generators/BuildCommand.h"

namespace spinfall {

// FNV-1a for golden tests, with floats rounded to 1/4096 so that a compiler that fuses a multiply-add
// does not change the hash, while any change to a value or to the order of values does.
struct StableHash {
    uint64_t value = 14695981039346656037ull;

    void Mix(int64_t x) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<uint64_t>(x >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void MixFloat(float x) { Mix(std::llround(static_cast<double>(x) * 4096.0)); }
    // The kind and every field of every command, in order.
    void MixCommands(const std::vector<BuildCommand>& commands) {
        for (const BuildCommand& c : commands) {
            Mix(c.type);
            for (float x : {c.radius, c.angle1, c.angle2, c.radius1, c.radius2, c.angle, c.point1.x, c.point1.y,
                            c.point2.x, c.point2.y})
                MixFloat(x);
        }
    }
};

}  // namespace spinfall
