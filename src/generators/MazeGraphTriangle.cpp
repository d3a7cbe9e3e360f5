#include <algorithm>

#include "generators/MazeGraph.h"

namespace spinfall {

namespace {

enum TriangleSide { kUpLeft = 0, kDownLeft = 1, kUpBottom = 2 };

}  // namespace

// Upright triangle of s rows; row i (0 at the top) holds 2i + 1 cells, upward triangles at even j and
// downward ones at odd j. Cells (i, j - 1) and (i, j) share a slanted side; an upward cell (i, j) shares
// its bottom with the downward cell (i + 1, j + 1). The hole is an upward triangle of nine cells with its
// apex at (m, m); it opens only through the two slanted sides of the apex cell.
std::vector<BuildCommand> MazeGraph::GenerateTriangle(int size, bool shouldCleanRedundant, int minDist,
                                                      bool isDeadEndPresent) {
    const int s = std::max(size, 7);
    const int q = s / 2;
    const int m = q % 2 == 0 ? q : q + 1;  // even, so the apex cell points up
    const auto isHole = [m](int i, int j) { return i >= m && i <= m + 2 && j >= m && j <= m + 2 * (i - m); };

    const int columns = 2 * s + 1;
    const CellNumbers at(
        s, columns, [](int i) { return 2 * i + 1; }, isHole);
    const int n = at.vertexCount();
    const int outside = at.outside();

    AdjacencyMatrix mat(n, 0);
    const auto join = [&mat](int a, int b) { mat(a, b) = mat(b, a) = 1; };
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j <= 2 * i; ++j) {
            const int v = at(i, j);
            const bool hole = isHole(i, j);
            if (j > 0) {
                if (!hole && !isHole(i, j - 1)) join(v, at(i, j - 1));
            } else {
                join(v, outside);
            }
            if (j == 2 * i) join(v, outside);
            if (j % 2 == 0) {
                if (i + 1 < s) {
                    if (!hole && !isHole(i + 1, j + 1)) join(v, at(i + 1, j + 1));
                } else {
                    join(v, outside);
                }
            }
            if (i == m && j == m) {
                join(0, at(m, m - 1));
                join(0, at(m, m + 1));
            }
        }
    }
    for (int v = 0; v < n; ++v) mat(v, v) = 1;

    PathRule rule;
    rule.bound = minDist;
    rule.startMin = n / 2;
    rule.startMax = n;
    rule.thresholdNum = 3;
    rule.thresholdDen = 5;
    rule.isDeadEndPresent = isDeadEndPresent;
    const PathMarks marks = MarkPath(FindPath(mat, rule), n);

    std::vector<BuildCommand> result;
    const auto offer = [&](int a, int b, int i, int j, int dir) {
        if (IsWallNeeded(a, b, marks, shouldCleanRedundant)) AddTriangleBlockCommand(result, s, i, j, dir);
    };
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j <= 2 * i; ++j) {
            const int v = at(i, j);
            if (j > 0) {
                offer(v, at(i, j - 1), i, j, j % 2 == 1 ? kDownLeft : kUpLeft);
            } else {
                offer(v, outside, i, j, kUpLeft);
            }
            // The right side of the row's last cell is the left side of the downward cell that would
            // follow it.
            if (j == 2 * i) offer(v, outside, i, 2 * i + 1, kDownLeft);
            if (j % 2 == 0) offer(v, i + 1 < s ? at(i + 1, j + 1) : outside, i, j, kUpBottom);
        }
    }
    return result;
}

// The board is 40 units wide at its base and 20 * sqrt(3) high; row 0 is at the top.
void MazeGraph::AddTriangleBlockCommand(std::vector<BuildCommand>& commands, int size, int i, int j,
                                        int dir) {
    const float a = 20.0f / static_cast<float>(size);  // half the side of a small triangle
    const float h = a * 1.7320508f;                    // row height
    const float x = a * ((static_cast<float>(j) + 0.5f) - static_cast<float>(2 * i + 1) * 0.5f);
    const float y =
        h * 2.5f + h * ((static_cast<float>(size - 1 - i) + 0.5f) - static_cast<float>(size) * 0.5f);
    switch (dir) {
        case kUpLeft:
            commands.push_back(BuildCommand().AssignSegment({x - a, y - h * 0.5f}, {x, y + h * 0.5f}));
            break;
        case kDownLeft:
            commands.push_back(BuildCommand().AssignSegment({x, y - h * 0.5f}, {x - a, y + h * 0.5f}));
            break;
        case kUpBottom:
            commands.push_back(BuildCommand().AssignSegment({x - a, y - h * 0.5f}, {x + a, y - h * 0.5f}));
            break;
        default:
            break;
    }
}

}  // namespace spinfall
