#pragma once

#include <optional>

#include <LinearMath/btVector3.h>

namespace engine::physics {

inline constexpr btScalar kEdgeSlack = 0.05f;  // units, how far past touching a wall's edge still counts

// Where a ball whose centre moved from p to q (in the box's frame) belongs if it went through the box,
// in the box's frame, or nothing if it did not. Through means across the box's middle plane along its
// thinnest axis, within the box's face. A ball that started outside goes back to p. One that started
// inside (pushed in by the crowd, or under a piece placed over it) goes out on p's side, just
// touching the face: put back to p it would stay in the wall. Counting every entry into the box
// instead of crossings leaves no ball through a wall, but holds balls that squeeze round a wall's end
// at a gap, and far fewer leave the maze.
// Along depthAxis (the wall's height out of the maze's plane; -1 for none) the face reaches a radius
// and kEdgeSlack beyond the box: a ball that slips over a wall's edge while it still touches the wall
// went through.
std::optional<btVector3> PutBack(const btVector3& p, const btVector3& q, const btVector3& half, int thinAxis,
                                 btScalar radius, int depthAxis = -1);

}  // namespace engine::physics
