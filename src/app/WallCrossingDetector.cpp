/*
 * Finds moves through walls by geometry alone. The constructor turns each piece into a middle line
 * with a direction and half length, and files it in every grid cell its bounds touch. Crosses then
 * tests a move only against the pieces in the cells the move spans.
 */
#include "app/WallCrossingDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace spinfall {

WallCrossingDetector::WallCrossingDetector(const std::vector<WallPiece>& pieces) {
    glm::vec2 lo(0.0f), hi(0.0f);
    for (const WallPiece& p : pieces) {
        const float a = p.rotationZ * engine::kDeg2Rad;
        const glm::vec2 along(std::cos(a), std::sin(a));
        // A piece is (length, thickness, height) along its own axes, even one thicker than long (a
        // short piece of a ring): crossing it means crossing its thickness.
        Box box{glm::vec2(p.position), along, {}, 0.5f * p.scale.x - kEndSlack};
        box.across = glm::vec2(-box.along.y, box.along.x);
        // The slack is taken off both ends, so a piece 0.1 units long or shorter has nothing left
        // to cross.
        if (box.halfLength <= 0) continue;
        _boxes.push_back(box);
        // The half length is used on both axes, which covers the piece at any angle.
        lo = glm::min(lo, box.centre - box.halfLength);
        hi = glm::max(hi, box.centre + box.halfLength);
    }
    // One spare cell lies below the bounds. With no pieces lo and hi stay 0, which still gives a
    // grid of 3 by 3 cells.
    _origin = lo - kCell;
    _width = static_cast<int>((hi.x - _origin.x) / kCell) + 2;
    _height = static_cast<int>((hi.y - _origin.y) / kCell) + 2;
    _buckets.resize(static_cast<size_t>(_width * _height));
    for (size_t i = 0; i < _boxes.size(); ++i) {
        const Box& b = _boxes[i];
        const glm::vec2 l = (b.centre - b.halfLength - _origin) / kCell;
        const glm::vec2 h = (b.centre + b.halfLength - _origin) / kCell;
        for (int y = std::max(0, static_cast<int>(l.y)); y <= std::min(_height - 1, static_cast<int>(h.y));
             ++y)
            for (int x = std::max(0, static_cast<int>(l.x)); x <= std::min(_width - 1, static_cast<int>(h.x));
                 ++x)
                _buckets[static_cast<size_t>(y * _width + x)].push_back(static_cast<int>(i));
    }
}

bool WallCrossingDetector::Crosses(glm::vec3 from, glm::vec3 to) const {
    const glm::vec2 a(from), b(to);
    const glm::vec2 l = (glm::min(a, b) - _origin) / kCell;
    const glm::vec2 h = (glm::max(a, b) - _origin) / kCell;
    const int x0 = std::max(0, static_cast<int>(std::floor(l.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(l.y)));
    const int x1 = std::min(_width - 1, static_cast<int>(h.x));
    const int y1 = std::min(_height - 1, static_cast<int>(h.y));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int i : _buckets[static_cast<size_t>(y * _width + x)]) {
                const Box& box = _boxes[static_cast<size_t>(i)];
                const float sa = glm::dot(a - box.centre, box.across);
                const float sb = glm::dot(b - box.centre, box.across);
                // Both ends on the same side means no crossing. Past this test sa and sb differ,
                // so the division below is never by zero.
                if ((sa < 0) == (sb < 0)) continue;
                // The share of the move at which it meets the plane: sa 0.3 and sb -0.1 give 0.75.
                // Position and depth are both taken at that point.
                const float f = sa / (sa - sb);
                const glm::vec2 at = a + (b - a) * f;
                const float depth = from.z + (to.z - from.z) * f;
                if (std::abs(glm::dot(at - box.centre, box.along)) < box.halfLength &&
                    std::abs(depth) <= kDepthReach)
                    return true;
            }
    return false;
}

}  // namespace spinfall
