#pragma once

#include <vector>

#include "generators/MazeGraph.h"

namespace spinfall {

// The randomised depth-first path search behind MazeGraph::dfs and MazeGraph::FindPath, as those
// document it. Both draw from the global generator (engine::Random) and make exactly the draws, in
// exactly the order, of the plain recursive search: a seed gives the same path and leaves the
// generator in the same state, whichever way the search is run.
//
// FindPath runs on the game's boards (at most 127 vertices, at most seven neighbours a cell) as one
// loop over the draws: the draws are taken from the generator in blocks, each already reduced to the
// only thing a step needs from it (which candidate it picks, for every candidate count up to eight),
// the unvisited cells are a bit set in registers, and a new attempt starts within the step that ends
// the last one. Other graphs take the general search.
class PathSearch {
public:
    static void Dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs);
    static std::vector<int> FindPath(const AdjacencyMatrix& mat, const MazeGraph::PathRule& rule);
};

}  // namespace spinfall
