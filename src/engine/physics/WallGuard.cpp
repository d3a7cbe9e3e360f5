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

}  // namespace engine::physics
