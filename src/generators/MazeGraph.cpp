#include "generators/MazeGraph.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/random/Random.h"

namespace spinfall {

namespace {

// T = (bound * num) / den, computed wide so that a huge minDist cannot overflow.
int Threshold(const MazeGraph::PathRule& rule, int bound) {
    return static_cast<int>(static_cast<int64_t>(bound) * rule.thresholdNum / rule.thresholdDen);
}

// The adjacency matrix as neighbour lists in increasing order. The search gathers a vertex's candidates
// from its few neighbours instead of scanning every vertex; they come out in the same order, so the
// draws are the same.
class Neighbours {
public:
    explicit Neighbours(const AdjacencyMatrix& mat) : _offsets(static_cast<size_t>(mat.Size()) + 1, 0) {
        const int n = mat.Size();
        for (int v = 0; v < n; ++v) {
            for (int i = 0; i < n; ++i) {
                if (mat(v, i) == 1) _list.push_back(i);
            }
            _offsets[static_cast<size_t>(v) + 1] = _list.size();
        }
    }

    int VertexCount() const { return static_cast<int>(_offsets.size()) - 1; }
    const int* begin(int v) const { return _list.data() + _offsets[static_cast<size_t>(v)]; }
    const int* end(int v) const { return _list.data() + _offsets[static_cast<size_t>(v) + 1]; }

private:
    std::vector<size_t> _offsets;
    std::vector<int> _list;
};

// The randomised depth-first search behind dfs. `pool` holds the candidate lists of the active calls,
// the deepest last, so that no call allocates its own; every call leaves it as it found it.
void Search(int v, const Neighbours& neighbours, std::vector<bool>& used, std::vector<int>& foundVs,
            std::vector<int>& pool) {
    assert(v >= 0 && v < neighbours.VertexCount() && "dfs entered outside the board");
    if (v == neighbours.VertexCount() - 1) {
        foundVs.push_back(v);
        return;
    }
    used[static_cast<size_t>(v)] = true;

    // Gathered once on entry. A candidate that a deeper call has visited meanwhile is entered again all
    // the same: it finds nothing unvisited, draws nothing and returns without a path.
    const size_t first = pool.size();
    for (const int* i = neighbours.begin(v); i != neighbours.end(v); ++i) {
        if (!used[static_cast<size_t>(*i)]) pool.push_back(*i);
    }
    while (pool.size() > first) {
        const int k = engine::Random::Range(0, static_cast<int>(pool.size() - first));
        const auto taken = pool.begin() + static_cast<std::ptrdiff_t>(first) + k;
        const int next = *taken;
        pool.erase(taken);  // this call's candidates are the last in the pool: the rest keep their order
        Search(next, neighbours, used, foundVs, pool);
        if (!foundVs.empty()) {
            pool.resize(first);
            foundVs.push_back(v);
            return;
        }
    }
}

}  // namespace

void MazeGraph::dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    std::vector<int> pool;
    Search(v, Neighbours(mat), used, foundVs, pool);
}

std::vector<int> MazeGraph::FindPath(const AdjacencyMatrix& mat, const PathRule& rule) {
    std::vector<int> foundVs;
    int bound = rule.bound;
    if (bound < 1) {
        if (bound == 0) engine::LogInfo("BAD!");  // the generators' only diagnostic output
        return foundVs;
    }
    assert(rule.thresholdDen > 0 && "threshold needs a positive divisor");
    // A centre without an opening (a square hole of 0 or 1 cells, say) would make the search below
    // repeat for ever.
    assert([&mat] {
        for (int i = 1; i < mat.Size(); ++i) {
            if (mat(0, i) == 1) return true;
        }
        return false;
    }() && "the centre has no opening, so no path can be found");

    const Neighbours neighbours(mat);
    std::vector<bool> used(static_cast<size_t>(mat.Size()));
    std::vector<int> pool;
    for (;;) {
        std::fill(used.begin(), used.end(), false);
        for (int v : rule.blocked) used[static_cast<size_t>(v)] = true;
        foundVs.clear();
        // Drawn in every attempt, also when the search starts from the centre.
        const int start = engine::Random::Range(rule.startMin, rule.startMax);
        Search(rule.isDeadEndPresent ? start : 0, neighbours, used, foundVs, pool);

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
