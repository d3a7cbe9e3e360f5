/*
 * Small stateless helpers for rotations, stepping, interpolation and colour.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat Euler(float xDegrees, float yDegrees, float zDegrees) {
    const glm::quat rx = glm::angleAxis(xDegrees * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat ry = glm::angleAxis(yDegrees * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat rz = glm::angleAxis(zDegrees * kDeg2Rad, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y.
    return ry * rx * rz;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot: from 9.5 towards 10 by 1 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Color HSVToRGB(float h, float s, float v) {
    // Keeps the fraction: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    const float scaled = h * 6.0f;
    // A tiny negative h can round up to 1 above, making scaled 6; the remainder brings it back to
    // sector 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

}  // namespace engine
