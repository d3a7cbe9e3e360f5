#pragma once

#include <optional>

#include <LinearMath/btMatrix3x3.h>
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

// A wall box as the guard sees it, in the frame of the compound that holds it.
struct GuardBox {
    btVector3 centre;
    btMatrix3x3 toBox;  // compound frame -> box frame (the box's rotation, inverted)
    btVector3 half;
    int thinAxis;
    int depthAxis;  // the box axis along the compound's z; -1 when that is the thin axis
    btVector3 lo, hi;  // bounds in the compound's frame
};

// The bounds of a ball's move from a to b, a radius and kEdgeSlack deeper out of the maze's plane: a
// ball that slips over a wall's edge while it still touches the wall is above the box itself.
struct MoveBounds {
    btVector3 lo, hi;
    MoveBounds(const btVector3& a, const btVector3& b, btScalar radius) : lo(a), hi(a) {
        lo.setMin(b);
        hi.setMax(b);
        lo.setZ(lo.z() - radius - kEdgeSlack);
        hi.setZ(hi.z() + radius + kEdgeSlack);
    }
    bool Meets(const btVector3& boxLo, const btVector3& boxHi) const {
        return lo.x() <= boxHi.x() && lo.y() <= boxHi.y() && lo.z() <= boxHi.z() && hi.x() >= boxLo.x() &&
               hi.y() >= boxLo.y() && hi.z() >= boxLo.z();
    }
};

// PutBack for one box, in the compound's frame; move is the bounds of a -> b.
std::optional<btVector3> PutBackThrough(const GuardBox& g, const btVector3& a, const btVector3& b, btScalar radius,
                                        const MoveBounds& move);

// Where a ball that starts at a, inside both boxes where they meet at a joint, is clear of both on its
// own sides of their middle planes, just touching both faces: the corner between the two faces. Nothing
// when the boxes are near parallel, or a lies outside the second one's thickness.
std::optional<btVector3> OutOfJoint(const GuardBox& first, const GuardBox& second, const btVector3& a, btScalar radius);

// Where a ball whose centre moved from a to b (the compound's frame) belongs, or nothing if it went
// through none of the boxes. The first box it went through decides. A ball that started inside that
// box is pushed out across its thickness; where pieces meet at a joint, that push can carry it
// through a neighbouring piece, and then it goes out of both into the corner between their faces
// (put back to a, it would be held in the joint for good), or back to a where that corner is not
// free. near(from, to, visit) calls visit(index) for the boxes that may meet the move from -> to,
// until visit returns true.
template <class Boxes, class Near>
std::optional<btVector3> PutBackAmong(const Boxes& boxes, const btVector3& a, const btVector3& b, btScalar radius,
                                      Near&& near) {
    // The first box that the move from -> to goes through, with its answer left in back; -1 for none.
    auto through = [&](const btVector3& from, const btVector3& to, std::optional<btVector3>& back) {
        const MoveBounds move(from, to, radius);
        int which = -1;
        near(from, to, [&](int j) {
            back = PutBackThrough(boxes[static_cast<size_t>(j)], from, to, radius, move);
            if (back) which = j;
            return back.has_value();
        });
        return which;
    };
    std::optional<btVector3> back, onward;
    const int first = through(a, b, back);
    if (first < 0) return std::nullopt;
    if ((*back - a).length2() == 0) return back;
    const int second = through(a, *back, onward);
    if (second < 0) return back;
    const std::optional<btVector3> corner =
        OutOfJoint(boxes[static_cast<size_t>(first)], boxes[static_cast<size_t>(second)], a, radius);
    if (corner && through(a, *corner, onward) < 0) return corner;
    return a;
}

}  // namespace engine::physics
