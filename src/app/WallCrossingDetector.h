#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "maze/WallBuilders.h"

namespace spinfall {

// Tells whether a ball's move, in the maze's own frame, went through a wall piece: its centre crossed
// the piece's middle plane (across the piece's thickness) at a point within the piece's length, at
// any depth. No legal move does that: a ball rounding a wall's end passes beyond the end, and one
// pushed against a wall stays on its side. It works from the pieces and the ball's path alone, so it
// checks the physics' wall guard from outside.
class WallCrossingDetector {
public:
    explicit WallCrossingDetector(const std::vector<WallPiece>& pieces);

    bool Crosses(glm::vec3 from, glm::vec3 to) const;

private:
    struct Box {
        glm::vec2 centre;
        glm::vec2 along;  // unit vector of the piece's length
        glm::vec2 across;
        float halfLength;
    };
    static constexpr float kCell = 2.0f;                              // units, grid of piece buckets
    static constexpr float kEndSlack = 0.05f;                         // units left out at each end of a piece
    static constexpr float kDepthReach = 0.5f * kWallHeight + 0.35f;  // a ball's radius past the edge

    std::vector<Box> _boxes;
    std::vector<std::vector<int>> _buckets;
    glm::vec2 _origin{0.0f};
    int _width = 0;
    int _height = 0;
};

}  // namespace spinfall
