#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace spinfall {

// One instruction to place one wall piece of a maze. The graph generators describe a maze as an ordered
// list of these; the level catalogue walks the list and hands each command to the wall builder of its
// kind. Lengths are maze-plane units, angles degrees measured the way the wall builders measure them
// (clockwise from the top); the maze turns about the origin of the plane.
//
// A command carries only the fields of its kind. The fields of the other kinds keep whatever they held
// before (zero in a fresh command) and mean nothing.
struct BuildCommand {
    // Values of `type`.
    static constexpr int32_t kNone = 0;     // a fresh command
    static constexpr int32_t kArc = 1;      // radius, angle1, angle2
    static constexpr int32_t kBlock = 2;    // radius1, radius2, angle
    static constexpr int32_t kSegment = 3;  // point1, point2

    int32_t type = kNone;
    float radius = 0;              // arc: radius of the circle it lies on
    float angle1 = 0;              // arc: start angle, in [0, 360) from the polar generator
    float angle2 = 0;              // arc: end angle; below angle1 when the arc crosses 0 degrees
    float radius1 = 0;             // block: inner radius of the radial wall
    float radius2 = 0;             // block: outer radius of the radial wall
    float angle = 0;               // block: angle at which the radial wall stands
    glm::vec2 point1{0.0f, 0.0f};  // segment: first end point in the maze plane
    glm::vec2 point2{0.0f, 0.0f};  // segment: second end point

    // Each operation writes `type` and the fields of its kind, and returns this same command so that
    // creating, assigning and appending read as one expression.
    BuildCommand& AssignLerp(float radius_, float angle1_, float angle2_);
    BuildCommand& AssignBlock(float radius1_, float radius2_, float angle_);
    BuildCommand& AssignSegment(glm::vec2 point1_, glm::vec2 point2_);
    // A segment whose end points are given with x and y exchanged: it stores (y, x) of each point, which
    // mirrors the segment about the line x = y. Same kind as AssignSegment.
    BuildCommand& AssignRSegment(glm::vec2 point1_, glm::vec2 point2_);
};

}  // namespace spinfall
