#include "engine/physics/WallGuard.h"

#include <cmath>

namespace engine::physics {

std::optional<btVector3> PutBack(const btVector3& p, const btVector3& q, const btVector3& half, int thinAxis,
                                 btScalar radius, int depthAxis) {
    const int k = thinAxis;
    if ((p[k] < 0) == (q[k] < 0)) return std::nullopt;
    const btVector3 x = p + (q - p) * (p[k] / (p[k] - q[k]));
    for (int axis = 0; axis < 3; ++axis) {
        // Over the wall's edge, a ball that still touches the wall went through (with a little to
        // spare: a ball that rolls over the top of a wall beyond the keepers grazes it).
        const btScalar reach = half[axis] + (axis == depthAxis ? radius + kEdgeSlack : btScalar(0));
        if (axis != k && std::abs(x[axis]) > reach) return std::nullopt;
    }
    if (std::abs(p.x()) > half.x() || std::abs(p.y()) > half.y() || std::abs(p.z()) > half.z()) return p;
    btVector3 out = p;
    out[k] = std::copysign(half[k] + radius, p[k]);
    return out;
}

std::optional<btVector3> PutBackThrough(const GuardBox& g, const btVector3& a, const btVector3& b, btScalar radius,
                                        const MoveBounds& move) {
    if (!move.Meets(g.lo, g.hi)) return std::nullopt;
    const std::optional<btVector3> local =
        PutBack(g.toBox * (a - g.centre), g.toBox * (b - g.centre), g.half, g.thinAxis, radius, g.depthAxis);
    if (!local) return std::nullopt;
    return g.centre + g.toBox.transpose() * *local;
}

std::optional<btVector3> OutOfJoint(const GuardBox& first, const GuardBox& second, const btVector3& a,
                                    btScalar radius) {
    // Each box's thin axis in the compound's frame, and a's distance from its middle plane.
    const btVector3 n1 = first.toBox.getRow(first.thinAxis), n2 = second.toBox.getRow(second.thinAxis);
    const btScalar d1 = (a - first.centre).dot(n1), d2 = (a - second.centre).dot(n2);
    const btScalar clear1 = first.half[first.thinAxis] + radius, clear2 = second.half[second.thinAxis] + radius;
    if (std::abs(d2) >= clear2) return std::nullopt;
    // a + s n1 + t n2 at the clear distance from both planes, on a's sides.
    const btScalar c = n1.dot(n2), det = 1 - c * c;
    if (det < btScalar(0.05)) return std::nullopt;
    const btScalar e1 = std::copysign(clear1, d1) - d1, e2 = std::copysign(clear2, d2) - d2;
    const btScalar s = (e1 - c * e2) / det, t = (e2 - c * e1) / det;
    return a + s * n1 + t * n2;
}

}  // namespace engine::physics
