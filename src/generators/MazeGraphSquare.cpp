#include <algorithm>
#include <cmath>

#include "generators/MazeGraph.h"

namespace spinfall {

namespace {

enum SquareSide { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

}  // namespace

// Square board of s x s cells, row 0 at the top, column 0 on the left, with a centred hole of c x c
// cells (vertex 0). The hole opens only upward, into the cells above its top row, except in column
// s / 2. The four corner cells are kept off every path.
std::vector<BuildCommand> MazeGraph::GenerateSquare(int size, int centreSize, bool shouldCleanRedundant,
                                                    int minDist, bool isDeadEndPresent) {
    const int s = std::max(size, 7);
    // The hole takes the board's parity so that it sits centred on whole cells, and leaves at least a
    // ring one cell wide. (% keeps the sign of c, so a negative centreSize also changes parity.)
    int c = centreSize;
    if (s % 2 != c % 2) ++c;
    if (c >= s) c = s - 2;

    const double halfHole = static_cast<double>(static_cast<float>(c) * 0.5f) + 0.001;
    const float mid = static_cast<float>(s - 1) * 0.5f;
    const auto isHole = [&](int i, int j) {
        return static_cast<double>(std::fabs(static_cast<float>(i) - mid)) < halfHole &&
               static_cast<double>(std::fabs(static_cast<float>(j) - mid)) < halfHole;
    };

    const CellNumbers at(
        s, s, [s](int) { return s; }, isHole);
    const int n = at.vertexCount();
    const int outside = at.outside();

    AdjacencyMatrix mat(n, 0);
    const auto join = [&mat](int a, int b) { mat(a, b) = mat(b, a) = 1; };
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            const int v = at(i, j);
            const bool hole = isHole(i, j);
            if (i == 0) {
                join(v, outside);
            } else {
                const bool holeAbove = isHole(i - 1, j);
                if (!hole && !holeAbove) {
                    join(v, at(i - 1, j));
                } else if (hole && !holeAbove && j != s / 2) {
                    join(0, at(i - 1, j));
                }
            }
            if (j == 0) {
                join(v, outside);
            } else if (!hole && !isHole(i, j - 1)) {
                join(v, at(i, j - 1));
            }
            if (i == s - 1) join(v, outside);
            if (j == s - 1) join(v, outside);
        }
    }
    for (int v = 0; v < n; ++v) mat(v, v) = 1;

    PathRule rule;
    rule.bound = minDist;
    rule.startMin = n / 2;
    rule.startMax = n;
    rule.isDeadEndPresent = isDeadEndPresent;
    rule.blocked = {at(0, 0), at(0, s - 1), at(s - 1, 0), at(s - 1, s - 1)};
    const PathMarks marks = MarkPath(FindPath(mat, rule), n);

    // Each inner side is offered once, as the top or left side of the cell below or right of it.
    std::vector<BuildCommand> result;
    const auto offer = [&](int a, int b, int i, int j, int dir) {
        if (IsWallNeeded(a, b, marks, shouldCleanRedundant)) AddBlockCommand(result, s, i, j, dir);
    };
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            const int v = at(i, j);
            offer(v, i == 0 ? outside : at(i - 1, j), i, j, kTop);
            offer(v, j == 0 ? outside : at(i, j - 1), i, j, kLeft);
            if (i == s - 1) offer(v, outside, i, j, kBottom);
            if (j == s - 1) offer(v, outside, i, j, kRight);
        }
    }
    return result;
}

// The board spans 30 x 30 units centred on the origin; row 0 has the largest y, column 0 the smallest x.
void MazeGraph::AddBlockCommand(std::vector<BuildCommand>& commands, int size, int i, int j, int dir) {
    const float w = 30.0f / static_cast<float>(size);
    const float half = static_cast<float>(size) * 0.5f;
    const float x = w * ((static_cast<float>(j) + 0.5f) - half);
    const float y = w * ((static_cast<float>(size - 1 - i) + 0.5f) - half);
    const float d = w * 0.5f;
    switch (dir) {
        case kLeft:
            commands.push_back(BuildCommand().AssignSegment({x - d, y - d}, {x - d, y + d}));
            break;
        case kTop:
            commands.push_back(BuildCommand().AssignSegment({x - d, y + d}, {x + d, y + d}));
            break;
        case kRight:
            commands.push_back(BuildCommand().AssignSegment({x + d, y - d}, {x + d, y + d}));
            break;
        case kBottom:
            commands.push_back(BuildCommand().AssignSegment({x - d, y - d}, {x + d, y - d}));
            break;
        default:
            break;
    }
}

}  // namespace spinfall
