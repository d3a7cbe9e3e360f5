#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "generators/BuildCommand.h"

namespace spinfall {

// A dense n-by-n grid stored row by row.
template <typename T>
class SquareGrid {
public:
    SquareGrid() = default;
    SquareGrid(int n, T fill) : _n(n), _cells(static_cast<size_t>(n) * static_cast<size_t>(n), fill) {}

    int Size() const { return _n; }
    // The n cells of one row, in column order.
    const T* Row(int row) const { return &_cells[Index(row, 0)]; }
    T& operator()(int row, int col) { return _cells[Index(row, col)]; }
    const T& operator()(int row, int col) const { return _cells[Index(row, col)]; }

private:
    size_t Index(int row, int col) const {
        assert(row >= 0 && row < _n && col >= 0 && col < _n && "grid index out of range");
        return static_cast<size_t>(row) * static_cast<size_t>(_n) + static_cast<size_t>(col);
    }

    int _n = 0;
    std::vector<T> _cells;
};

// The vertex numbers of a board's cells: row by row from 1, over columns 0 to rowLength(i) - 1 of row i,
// with hole cells left 0 (they are the centre vertex). The outside vertex comes after the last cell.
class CellNumbers {
public:
    template <typename RowLength, typename IsHole>
    CellNumbers(int rows, int columns, RowLength rowLength, IsHole isHole) : _rows(rows), _columns(columns) {
        _numbers.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < rowLength(i); ++j)
                if (!isHole(i, j)) _numbers[Index(i, j)] = ++_cellCount;
    }

    int operator()(int i, int j) const { return _numbers[Index(i, j)]; }
    int outside() const { return _cellCount + 1; }
    int vertexCount() const { return _cellCount + 2; }  // the centre, the cells and the outside

private:
    size_t Index(int i, int j) const {
        assert(i >= 0 && i < _rows && j >= 0 && j < _columns && "cell index out of range");
        return static_cast<size_t>(i) * static_cast<size_t>(_columns) + static_cast<size_t>(j);
    }

    int _rows = 0;
    int _columns = 0;
    int _cellCount = 0;
    std::vector<int> _numbers;
};

// mat(a, b) == 1: the path search may step from vertex a to vertex b.
using AdjacencyMatrix = SquareGrid<int32_t>;

// Random single-corridor mazes on four board shapes (polar, square, triangle, hexagon), returned as wall
// build commands.
//
// Every generator lays out a board of cells and numbers them row by row: vertex 0 is the centre (the
// hole where the balls start, or the disc inside the innermost polar ring), the cells are 1 to C, and
// C + 1 is the outside. It joins neighbouring cells in an adjacency matrix, searches one random path
// from the centre to the outside (optionally starting from a random cell, so that the part of the path
// beyond the centre becomes a dead-end branch), and emits a wall for every pair of neighbours the path
// does not step between. With `shouldCleanRedundant`, walls that touch no cell of the path are left
// out. `minDist` is how many steps the centre must lie from the outside along the path (scaled per
// shape); 0 or less searches no path, and exactly 0 logs "BAD!".
//
// All random numbers come from engine::Random (seed it first); the order of draws is fixed, so a seed
// always yields the same maze. The path search has no attempt limit: the caller must pass parameters
// for which a qualifying path exists, or the call does not return. The class keeps no state; each call
// builds everything anew.
class MazeGraph {
public:
    // Polar board: `layers` rings of `anglesCnt` sectors between radii 5 and 17, arcs and radial blocks.
    // With dead ends the board has at least 4 rings of 9 sectors. No rings or no sectors: empty list.
    std::vector<BuildCommand> GenerateBasic(int layers, int anglesCnt, bool shouldCleanRedundant, int minDist,
                                            bool isDeadEndPresent);
    // Square board of at least 7 x 7 cells over 30 x 30 units, with a centre hole of `centreSize` cells
    // (made to match the board's parity) that opens upward only. Segments.
    std::vector<BuildCommand> GenerateSquare(int size, int centreSize, bool shouldCleanRedundant, int minDist,
                                             bool isDeadEndPresent);
    // Upright triangle of at least 7 rows of small triangles, 40 units wide, with a hole of nine cells.
    // Segments.
    std::vector<BuildCommand> GenerateTriangle(int size, bool shouldCleanRedundant, int minDist,
                                               bool isDeadEndPresent);
    // Hexagonal board of hexagonal cells (odd, at least 7 rows) with a hole of seven cells; computed
    // with rows along x and stored with exchanged coordinates, so rows run along y. Segments.
    std::vector<BuildCommand> GenerateHexa(int size, bool shouldCleanRedundant, int minDist,
                                           bool isDeadEndPresent);

    // Randomised depth-first search from vertex `v` toward the outside vertex mat.Size() - 1. On
    // success `foundVs` holds the path from the outside vertex (index 0) back to `v`; it stays empty when
    // `v` leads nowhere. A vertex is marked in `used` on entry and never unmarked, so each vertex's
    // neighbours are explored at most once per search. The outside vertex is never marked. Draws one
    // number in [0, candidates) per candidate taken; a vertex without unvisited neighbours draws none.
    static void dfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs);

    // How a shape runs the path search.
    struct PathRule {
        int bound = 0;     // distance bound m; below 1 no search runs (exactly 0 logs "BAD!")
        int startMin = 0;  // each attempt draws its start h in [startMin, startMax)
        int startMax = 0;
        // The centre must stand at an index of at least T = (bound * num) / den in the found path.
        int thresholdNum = 1;
        int thresholdDen = 1;
        // true: accept a path of at least `bound` entries, else lower `bound` by one and retry.
        // false: accept a path of more than `bound` entries, else retry with the same bound.
        bool lowersBound = false;
        bool isDeadEndPresent = false;  // search from h instead of the centre; the path must pass it
        std::vector<int> blocked;       // vertices marked visited at the start of every attempt
    };

    // The path search shared by the shapes: repeats attempts (a start draw, then dfs) until one meets
    // the rule. Returns the accepted path (outside vertex first) or an empty one when no search ran.
    static std::vector<int> FindPath(const AdjacencyMatrix& mat, const PathRule& rule);

    // Wall geometry of one side of one cell; `size` is the board's row count, `dir` the side (see each
    // shape's source). An unknown `dir` appends nothing.
    // Square: 0 left, 1 top, 2 right, 3 bottom.
    static void AddBlockCommand(std::vector<BuildCommand>& commands, int size, int i, int j, int dir);
    // Triangle: 0 left side of an upward cell, 1 left side of a downward cell, 2 bottom of an upward cell.
    static void AddTriangleBlockCommand(std::vector<BuildCommand>& commands, int size, int i, int j, int dir);
    // Hexagon: 0 upper-left, 1 upper-right, 2 right, 3 lower-right, 4 lower-left, 5 left.
    static void AddHexaSegment(std::vector<BuildCommand>& commands, int size, int i, int j, int dir);

private:
    // The found path as the wall rule reads it.
    struct PathMarks {
        SquareGrid<uint8_t> passage;  // 1 where the path steps between the two vertices
        std::vector<bool> onPath;

        bool Passes(int a, int b) const { return passage(a, b) != 0; }
    };

    static PathMarks MarkPath(const std::vector<int>& foundVs, int n);

    // Whether the side between vertices a and b gets a wall: not between two hole cells, not where the
    // path passes, and, when cleaning, not where neither side is on the path.
    static bool IsWallNeeded(int a, int b, const PathMarks& marks, bool shouldCleanRedundant);
};

}  // namespace spinfall
