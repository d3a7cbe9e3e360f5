#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The world is x right, y up, z away from the camera. Angles are in degrees unless named otherwise.
namespace engine {

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

// Rotation from Euler angles in degrees: first about z, then about x, then about y, each about the
// parent's axes, so q = Ry * Rx * Rz. A positive turn about z is counter-clockwise on screen.
glm::quat Euler(float xDegrees, float yDegrees, float zDegrees);
inline glm::quat Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// Moves current toward target by at most maxDelta; lands exactly on target when within reach.
float MoveTowards(float current, float target, float maxDelta);

// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);

// A colour: red, green, blue, alpha, each in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// The standard hue/saturation/value to RGB conversion; h, s and v in [0, 1] (h wraps), alpha 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace engine
