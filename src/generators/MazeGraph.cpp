#include "generators/MazeGraph.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/random/Random.h"

namespace spinfall {

namespace {

// T = (bound * num) / den, computed wide so that a huge minDist cannot overflow.
int Threshold(const MazeGraph::PathRule& rule, int bound) {
    return static_cast<int>(static_cast<int64_t>(bound) * rule.thresholdNum / rule.thresholdDen);
}

}  // namespace

void MazeGraph::dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    const int n = mat.Size();
    assert(v >= 0 && v < n && "dfs entered outside the board");
    if (v == n - 1) {
        foundVs.push_back(v);
        return;
    }
    used[static_cast<size_t>(v)] = true;

    // Gathered once on entry. A candidate that a deeper call has visited meanwhile is entered again all
    // the same: it finds nothing unvisited, draws nothing and returns without a path.
    std::vector<int> candidates;
    for (int i = 0; i < n; ++i) {
        if (mat(v, i) == 1 && !used[static_cast<size_t>(i)]) candidates.push_back(i);
    }
    while (!candidates.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const int next = candidates[static_cast<size_t>(k)];
        candidates.erase(candidates.begin() + k);
        dfs(next, mat, used, foundVs);
        if (!foundVs.empty()) {
            foundVs.push_back(v);
            return;
        }
    }
}

std::vector<int> MazeGraph::FindPath(const AdjacencyMatrix& mat, const PathRule& rule) {
    std::vector<int> foundVs;
    int bound = rule.bound;
    if (bound < 1) {
        if (bound == 0) engine::LogInfo("BAD!");  // the generators' only diagnostic output
        return foundVs;
    }
    assert(rule.thresholdDen > 0 && "threshold needs a positive divisor");

    std::vector<bool> used(static_cast<size_t>(mat.Size()));
    for (;;) {
        std::fill(used.begin(), used.end(), false);
        for (int v : rule.blocked) used[static_cast<size_t>(v)] = true;
        foundVs.clear();
        // Drawn in every attempt, also when the search starts from the centre.
        const int start = engine::Random::Range(rule.startMin, rule.startMax);
        dfs(rule.isDeadEndPresent ? start : 0, mat, used, foundVs);

        // The centre's index is the number of steps from the outside to the centre.
        const auto centre = std::find(foundVs.begin(), foundVs.end(), 0);
        if (centre == foundVs.end() || centre - foundVs.begin() < Threshold(rule, bound)) continue;

        const auto length = static_cast<int64_t>(foundVs.size());
        if (rule.lowersBound) {
            if (length >= bound) return foundVs;
            // Never below 1: at a bound of 1 the threshold is 0 and any path through the centre passes.
            --bound;
        } else if (length > bound) {
            return foundVs;
        }
    }
}

MazeGraph::PathMarks MazeGraph::MarkPath(const std::vector<int>& foundVs, int n) {
    PathMarks marks{SquareGrid<uint8_t>(n, 0), std::vector<bool>(static_cast<size_t>(n), false)};
    for (size_t i = 0; i < foundVs.size(); ++i) {
        marks.onPath[static_cast<size_t>(foundVs[i])] = true;
        if (i + 1 < foundVs.size()) {
            marks.passage(foundVs[i], foundVs[i + 1]) = 1;
            marks.passage(foundVs[i + 1], foundVs[i]) = 1;
        }
    }
    return marks;
}

bool MazeGraph::IsWallNeeded(int a, int b, const PathMarks& marks, bool shouldCleanRedundant) {
    if (a == 0 && b == 0) return false;  // two cells of the centre hole
    if (marks.Passes(a, b)) return false;
    if (shouldCleanRedundant && !marks.onPath[static_cast<size_t>(a)] &&
        !marks.onPath[static_cast<size_t>(b)]) {
        return false;
    }
    return true;
}

}  // namespace spinfall
