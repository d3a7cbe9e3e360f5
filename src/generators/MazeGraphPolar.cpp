#include <algorithm>

#include "engine/random/Random.h"
#include "generators/MazeGraph.h"

namespace spinfall {

// Polar board: ring 0 is the innermost, sector k is centred on the angle f * k (clockwise from the top).
// The cell of ring r, sector k is vertex r * K + k + 1; vertex 0 is the disc inside radius 5, vertex
// A + 1 the outside. Rings span radii 5 to 17 whatever their number.
std::vector<BuildCommand> MazeGraph::GenerateBasic(int layers, int anglesCnt, bool shouldCleanRedundant,
                                                   int minDist, bool isDeadEndPresent) {
    // A dead-end branch needs room: at least 4 rings of 9 sectors.
    const int ringCount = isDeadEndPresent ? std::max(layers, 4) : layers;
    const int sectorCount = isDeadEndPresent ? std::max(anglesCnt, 9) : anglesCnt;
    std::vector<BuildCommand> result;
    // Without rings or sectors there is no board (and no cell for the centre to open into).
    if (ringCount < 1 || sectorCount < 1) return result;

    const int cellCount = ringCount * sectorCount;
    const int n = cellCount + 2;
    const int outside = cellCount + 1;
    const auto cell = [sectorCount](int r, int k) { return r * sectorCount + k + 1; };

    AdjacencyMatrix mat(n, 0);
    for (int v = 0; v < n; ++v) mat(v, v) = 1;
    const auto join = [&mat](int a, int b) { mat(a, b) = mat(b, a) = 1; };

    // The centre's openings into ring 0.
    if (isDeadEndPresent) {
        int c = engine::Random::Range(2, 4);
        int d = engine::Random::Range(sectorCount - 1, sectorCount + 1);
        if (sectorCount == 9) {
            c = 1;
            d = 9;
        }
        join(0, c);
        join(0, d);
    } else {
        join(0, 1);
    }
    // One direction suffices: the search ends on arrival outside.
    for (int k = 0; k < sectorCount; ++k) mat(cell(ringCount - 1, k), outside) = 1;
    for (int r = 0; r < ringCount; ++r) {
        for (int k = 0; k < sectorCount; ++k) {
            if (r + 1 < ringCount) join(cell(r, k), cell(r + 1, k));
            join(cell(r, k), cell(r, (k + 1) % sectorCount));
        }
    }

    PathRule rule;
    rule.bound = std::min(minDist, cellCount - 4);
    rule.startMin = sectorCount + 1;  // any cell outside ring 0, or the outside itself
    rule.startMax = n;
    rule.thresholdNum = 4;
    rule.thresholdDen = 5;
    rule.lowersBound = true;
    rule.isDeadEndPresent = isDeadEndPresent;
    const PathMarks marks = MarkPath(FindPath(mat, rule), n);

    const float ringWidth = 12.0f / static_cast<float>(ringCount);
    const float sectorWidth = 360.0f / static_cast<float>(sectorCount);
    const float halfWidth = sectorWidth * 0.5f;
    // The start angle is kept in [0, 360); the end angle is left as computed, so sector 0 runs from
    // 360 - g up to g.
    const auto startAngle = [&](int k) {
        float a = sectorWidth * static_cast<float>(k) - halfWidth;
        if (a < 0) a += 360.0f;
        return a;
    };
    const auto endAngle = [&](int k) { return halfWidth + sectorWidth * static_cast<float>(k); };
    const auto radiusAt = [&](int r) { return ringWidth * static_cast<float>(r) + 5.0f; };
    const auto arc = [&](float radius, int k) {
        result.push_back(BuildCommand().AssignLerp(radius, startAngle(k), endAngle(k)));
    };

    // The innermost circle and the outer edge are walled wherever the path does not cross them,
    // cleaning or not.
    for (int k = 0; k < sectorCount; ++k) {
        if (!marks.Passes(0, cell(0, k))) arc(5.0f, k);
    }
    for (int k = 0; k < sectorCount; ++k) {
        if (!marks.Passes(cell(ringCount - 1, k), outside)) arc(radiusAt(ringCount), k);
    }
    for (int r = 0; r < ringCount; ++r) {
        for (int k = 0; k < sectorCount; ++k) {
            if (r + 1 < ringCount && IsWallNeeded(cell(r, k), cell(r + 1, k), marks, shouldCleanRedundant)) {
                arc(radiusAt(r + 1), k);
            }
            if (IsWallNeeded(cell(r, k), cell(r, (k + 1) % sectorCount), marks, shouldCleanRedundant)) {
                // Not brought into [0, 360): the last boundary stands at 360 - g.
                const float angle = sectorWidth * static_cast<float>(k + 1) - halfWidth;
                result.push_back(BuildCommand().AssignBlock(radiusAt(r), radiusAt(r + 1), angle));
            }
        }
    }
    return result;
}

}  // namespace spinfall
