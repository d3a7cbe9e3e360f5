/*
 * Finds a path through a graph of maze cells by way of PathSearch, then uses the marks made from
 * that path to decide between which cells a wall is placed.
 */
#include "generators/MazeGraph.h"

#include "generators/PathSearch.h"

namespace spinfall {

void MazeGraph::dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    PathSearch::Dfs(v, mat, used, foundVs);
}

std::vector<int> MazeGraph::FindPath(const AdjacencyMatrix& mat, const PathRule& rule) {
    return PathSearch::FindPath(mat, rule);
}

// The path 0, 3, 5 marks those three cells and opens 0-3 and 3-5 in both directions, so either
// argument order finds the passage. Each index must be below n.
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
    // With cleaning on, a wall between cells 4 and 7 is dropped if both lie off the path; one cell
    // on it keeps the wall.
    if (shouldCleanRedundant && !marks.onPath[static_cast<size_t>(a)] &&
        !marks.onPath[static_cast<size_t>(b)]) {
        return false;
    }
    return true;
}

}  // namespace spinfall
