#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "generators/MazeGraph.h"

namespace spinfall {

namespace {

// kNoSide stands for a side a cell does not have at that place; AddHexaSegment appends nothing for it.
enum HexaSide { kNoSide = -1, kUpperLeft, kUpperRight, kRight, kLowerRight, kLowerLeft, kLeft };

}  // namespace

// Hexagonal board of s rows (odd), laid out with rows along u: row i holds s - |half - i| cells, each
// row centred, the middle row the longest. Above the middle row the row above is one shorter, so the
// upper neighbours of (i, j) are (i - 1, j - 1) and (i - 1, j); below it they are (i - 1, j) and
// (i - 1, j + 1). The hole is the middle cell with its six neighbours; it opens through the upper-right
// side of (half - 1, half) and the lower-right side of (half + 1, half).
std::vector<BuildCommand> MazeGraph::GenerateHexa(int size, bool shouldCleanRedundant, int minDist,
                                                  bool isDeadEndPresent) {
    int s = std::max(size, 7);
    if (s % 2 == 0) ++s;
    const int half = s / 2;
    const auto rowLength = [s, half](int i) { return s - std::abs(half - i); };
    const auto isHole = [half](int i, int j) {
        if (i == half) return j >= half - 1 && j <= half + 1;
        return (i == half - 1 || i == half + 1) && (j == half - 1 || j == half);
    };

    const CellNumbers at(s, s, rowLength, isHole);
    const int n = at.vertexCount();
    const int outside = at.outside();

    AdjacencyMatrix mat(n, 0);
    const auto join = [&mat](int a, int b) { mat(a, b) = mat(b, a) = 1; };
    const auto joinUnlessHole = [&](int i1, int j1, int i2, int j2) {
        if (!isHole(i1, j1) && !isHole(i2, j2)) join(at(i1, j1), at(i2, j2));
    };
    for (int i = 0; i < s; ++i) {
        const int length = rowLength(i);
        for (int j = 0; j < length; ++j) {
            const int v = at(i, j);
            if (i > 0) {
                if (i <= half) {
                    if (j >= 1) joinUnlessHole(i, j, i - 1, j - 1);
                    if (j <= length - 2) joinUnlessHole(i, j, i - 1, j);
                } else {
                    joinUnlessHole(i, j, i - 1, j);
                    joinUnlessHole(i, j, i - 1, j + 1);
                }
                if (j == half && i == half - 1) join(0, at(half - 2, half));
                if (j == half && i == half + 1) join(0, at(half + 2, half));
            } else {
                join(v, outside);
            }
            if (j > 0) {
                joinUnlessHole(i, j, i, j - 1);
            } else {
                join(v, outside);
            }
            if (i == s - 1) join(v, outside);
            if (j == length - 1) join(v, outside);
        }
    }
    for (int v = 0; v < n; ++v) mat(v, v) = 1;

    PathRule rule;
    rule.bound = minDist;
    rule.startMin = 1;  // any cell, never the outside
    rule.startMax = n - 1;
    rule.thresholdNum = 3;
    rule.thresholdDen = 5;
    rule.isDeadEndPresent = isDeadEndPresent;
    PathMarks marks = MarkPath(FindPath(mat, rule), n);
    // A true diagonal keeps walls from between two hole cells (both vertex 0).
    for (int v = 0; v < n; ++v) marks.passage(v, v) = 1;

    // Every side is offered exactly once: an inner side as an upper or left side of the cell below or
    // right of it, an edge side with the outside. One test against the outside covers all the edge sides
    // that a cell has at that place, emitted in the order listed.
    std::vector<BuildCommand> result;
    const auto offer = [&](int b, int i, int j, std::initializer_list<int> dirs) {
        if (!IsWallNeeded(at(i, j), b, marks, shouldCleanRedundant)) return;
        for (int dir : dirs) AddHexaSegment(result, s, i, j, dir);
    };
    for (int i = 0; i < s; ++i) {
        const int length = rowLength(i);
        const bool upperHalf = i > 0 && i <= half;      // has an edge upper side at the row's ends
        const bool lowerHalf = i >= half && i < s - 1;  // has an edge lower side at the row's ends
        for (int j = 0; j < length; ++j) {
            if (i == 0) {
                offer(outside, i, j, {kUpperLeft, kUpperRight});
            } else if (i <= half) {
                if (j <= length - 2) offer(at(i - 1, j), i, j, {kUpperRight});
                if (j >= 1) offer(at(i - 1, j - 1), i, j, {kUpperLeft});
            } else {
                offer(at(i - 1, j), i, j, {kUpperLeft});
                offer(at(i - 1, j + 1), i, j, {kUpperRight});
            }

            if (j >= 1) {
                offer(at(i, j - 1), i, j, {kLeft});
            } else {
                offer(outside, i, j,
                      {kLeft, upperHalf ? kUpperLeft : kNoSide, lowerHalf ? kLowerLeft : kNoSide});
            }

            if (i == s - 1) offer(outside, i, j, {kLowerRight, kLowerLeft});

            if (j == length - 1) {
                offer(outside, i, j,
                      {kRight, upperHalf ? kUpperRight : kNoSide, lowerHalf ? kLowerRight : kNoSide});
            }
        }
    }
    return result;
}

// Computed in a frame (u, v) with rows along u, row 0 at the largest v and the middle cell at the origin;
// stored with exchanged coordinates, so that in the commands rows run along y and row 0 has the largest
// x. The middle row is 21 * sqrt(3) units long. The cells are hexagons with two sides parallel to v and
// corners at top and bottom hx from the centre; the row pitch is hy + hx.
void MazeGraph::AddHexaSegment(std::vector<BuildCommand>& commands, int size, int i, int j, int dir) {
    const int length = size - std::abs(size / 2 - i);
    const float r = (42.0f / static_cast<float>(size)) * 0.5f;
    const float w = r * 1.7320508f;  // cell pitch along a row
    const float hx = w * 0.5f;
    const float hy = r * 0.5f;
    const float u = w * ((static_cast<float>(j) + 0.5f) - static_cast<float>(length) * 0.5f);
    const float v = (hy + hx) * ((static_cast<float>(size - 1 - i) + 0.5f) - static_cast<float>(size) * 0.5f);

    const glm::vec2 top{u, v + hx};
    const glm::vec2 upperLeft{u - hx, v + hy};
    const glm::vec2 upperRight{u + hx, v + hy};
    const glm::vec2 lowerRight{u + hx, v - hy};
    const glm::vec2 lowerLeft{u - hx, v - hy};
    const glm::vec2 bottom{u, v - hx};
    switch (dir) {
        case kUpperLeft:
            commands.push_back(BuildCommand().AssignRSegment(top, upperLeft));
            break;
        case kUpperRight:
            commands.push_back(BuildCommand().AssignRSegment(top, upperRight));
            break;
        case kRight:
            commands.push_back(BuildCommand().AssignRSegment(lowerRight, upperRight));
            break;
        case kLowerRight:
            commands.push_back(BuildCommand().AssignRSegment(bottom, lowerRight));
            break;
        case kLowerLeft:
            commands.push_back(BuildCommand().AssignRSegment(bottom, lowerLeft));
            break;
        case kLeft:
            commands.push_back(BuildCommand().AssignRSegment(lowerLeft, upperLeft));
            break;
        default:
            break;
    }
}

}  // namespace spinfall
