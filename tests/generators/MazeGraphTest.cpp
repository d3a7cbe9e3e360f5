#include "generators/MazeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "support/StableHash.h"

namespace spinfall {
namespace {

using Commands = std::vector<BuildCommand>;

// How many raw draws separate two states of the generator (-1 if none within reach).
int DrawsBetween(engine::RandomGenerator before, const engine::RandomGenerator& after) {
    for (int k = 0; k < 100000; ++k) {
        engine::RandomGenerator a = before;
        engine::RandomGenerator b = after;
        bool same = true;
        for (int i = 0; i < 4 && same; ++i) same = a.NextU32() == b.NextU32();
        if (same) return k;
        before.NextU32();
    }
    return -1;
}

// Runs f and reports how many draws it took from the global generator.
int CountDraws(const std::function<void()>& f) {
    const engine::RandomGenerator before = engine::Random::Global();
    f();
    return DrawsBetween(before, engine::Random::Global());
}

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        _old =
            engine::SetLogSink([this](engine::LogLevel, const std::string& line) { _lines.push_back(line); });
    }
    ~LogCapture() { engine::SetLogSink(std::move(_old)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }

private:
    engine::LogSink _old;
    std::vector<std::string> _lines;
};

// An undirected graph on n vertices with the identity diagonal; the last vertex is the outside.
AdjacencyMatrix Graph(int n, std::initializer_list<std::pair<int, int>> edges) {
    AdjacencyMatrix mat(n, 0);
    for (int v = 0; v < n; ++v) mat(v, v) = 1;
    for (auto [a, b] : edges) mat(a, b) = mat(b, a) = 1;
    return mat;
}

// A wall's place, rounded so that values computed the same way in a different order of float operations
// still match; a segment's two ends are sorted, so its direction does not matter.
using WallKey = std::array<long, 5>;

long Round(float x) {
    return std::lround(static_cast<double>(x) * 1000.0);
}

WallKey KeyOf(const BuildCommand& c) {
    switch (c.type) {
        case BuildCommand::kArc:
            return {c.type, Round(c.radius), Round(c.angle1), Round(c.angle2), 0};
        case BuildCommand::kBlock:
            return {c.type, Round(c.radius1), Round(c.radius2), Round(c.angle), 0};
        default: {
            std::array<long, 2> p{Round(c.point1.x), Round(c.point1.y)};
            std::array<long, 2> q{Round(c.point2.x), Round(c.point2.y)};
            if (q < p) std::swap(p, q);
            return {c.type, p[0], p[1], q[0], q[1]};
        }
    }
}

std::map<WallKey, int> Census(const Commands& commands) {
    std::map<WallKey, int> census;
    for (const BuildCommand& c : commands) ++census[KeyOf(c)];
    return census;
}

bool Contains(const Commands& commands, const BuildCommand& wall) {
    const WallKey key = KeyOf(wall);
    return std::any_of(commands.begin(), commands.end(),
                       [&](const BuildCommand& c) { return KeyOf(c) == key; });
}

// Number of walls of `candidates` that `commands` holds.
int CountPresent(const Commands& commands, const Commands& candidates) {
    return static_cast<int>(std::count_if(candidates.begin(), candidates.end(),
                                          [&](const BuildCommand& w) { return Contains(commands, w); }));
}

// A golden hash of the commands: the kind and every field of every command, in order; any change in
// the order of draws changes it.
uint64_t Hash(const Commands& commands) {
    StableHash h;
    h.MixCommands(commands);
    return h.value;
}

// ---------------------------------------------------------------------------------------------------
// dfs and the path search on small hand-made graphs

TEST(MazeGraphDfsTest, OutsideVertexReturnsAtOnceWithoutMarkingOrDrawing) {
    const AdjacencyMatrix mat = Graph(3, {{0, 1}, {1, 2}});
    std::vector<bool> used(3, false);
    std::vector<int> foundVs;
    EXPECT_EQ(CountDraws([&] { MazeGraph::dfs(2, mat, used, foundVs); }), 0);
    EXPECT_EQ(foundVs, std::vector<int>{2});
    EXPECT_EQ(used, std::vector<bool>(3, false));
}

TEST(MazeGraphDfsTest, VertexWithoutUnvisitedNeighbourIsADeadEndAndDrawsNothing) {
    const AdjacencyMatrix mat = Graph(4, {{0, 1}, {1, 2}, {2, 3}});
    std::vector<bool> used{true, false, true, false};
    std::vector<int> foundVs;
    EXPECT_EQ(CountDraws([&] { MazeGraph::dfs(1, mat, used, foundVs); }), 0);
    EXPECT_TRUE(foundVs.empty());
    EXPECT_TRUE(used[1]);
}

TEST(MazeGraphDfsTest, PathRunsFromTheOutsideBackToTheStartAndDeadEndsStayMarked) {
    // 0 - 1 - 2 - outside 4, with a dead end 3 hanging off 1.
    const AdjacencyMatrix mat = Graph(5, {{0, 1}, {1, 2}, {1, 3}, {2, 4}});
    for (int seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        std::vector<bool> used(5, false);
        std::vector<int> foundVs;
        MazeGraph::dfs(0, mat, used, foundVs);
        EXPECT_EQ(foundVs, (std::vector<int>{4, 2, 1, 0}));
        EXPECT_FALSE(used[4]);
    }
}

// The search as dfs documents it, written plainly: recursive, one candidate list per call, every taken
// candidate entered. The fast search must match it draw for draw.
void ReferenceDfs(int v, const AdjacencyMatrix& mat, std::vector<bool>& used, std::vector<int>& foundVs) {
    const int outside = mat.Size() - 1;
    if (v == outside) {
        foundVs.push_back(v);
        return;
    }
    used[static_cast<size_t>(v)] = true;
    std::vector<int> candidates;
    for (int i = 0; i < mat.Size(); ++i) {
        if (mat(v, i) == 1 && !used[static_cast<size_t>(i)]) candidates.push_back(i);
    }
    while (!candidates.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const int next = candidates[static_cast<size_t>(k)];
        candidates.erase(candidates.begin() + k);
        ReferenceDfs(next, mat, used, foundVs);
        if (!foundVs.empty()) {
            foundVs.push_back(v);
            return;
        }
    }
}

// Random graphs of 3 to 200 vertices (one to four words of a bit set), sparse like the boards or with
// hubs of far more than eight neighbours, some vertices marked beforehand, the outside reachable or not.
TEST(MazeGraphDfsTest, MatchesThePlainRecursiveSearchDrawForDraw) {
    engine::RandomGenerator shapes(99);
    for (int trial = 0; trial < 400; ++trial) {
        const int n = shapes.Range(3, 201);
        const bool dense = trial % 4 == 0;
        AdjacencyMatrix mat(n, 0);
        for (int v = 0; v < n; ++v) mat(v, v) = 1;
        const int edges = dense ? n * 6 : n * 2;
        for (int e = 0; e < edges; ++e) {
            const int a = shapes.Range(0, n);
            const int b = dense && e % 2 == 0 ? shapes.Range(0, 3) : shapes.Range(0, n);  // hubs 0 to 2
            if (a == b) continue;
            mat(a, b) = 1;
            if (shapes.Range(0, 8) != 0) mat(b, a) = 1;  // mostly undirected, like the boards
        }
        std::vector<bool> marked(static_cast<size_t>(n), false);
        for (int i = 0; i < n; ++i) marked[static_cast<size_t>(i)] = i != n - 1 && shapes.Range(0, 10) == 0;
        const int start = shapes.Range(0, n);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << " start " << start);

        engine::Random::InitState(trial);
        std::vector<bool> expectedUsed = marked;
        std::vector<int> expectedPath;
        ReferenceDfs(start, mat, expectedUsed, expectedPath);
        const engine::RandomGenerator expectedState = engine::Random::Global();

        engine::Random::InitState(trial);
        std::vector<bool> used = marked;
        std::vector<int> path;
        MazeGraph::dfs(start, mat, used, path);
        ASSERT_EQ(path, expectedPath);
        ASSERT_EQ(used, expectedUsed);
        ASSERT_EQ(DrawsBetween(expectedState, engine::Random::Global()), 0);
    }
}

// FindPath as MazeGraph documents it, written plainly on ReferenceDfs. Gives up (returns false) after
// `maxAttempts` attempts, for graphs where a qualifying path is too rare to wait for.
bool ReferenceFindPath(const AdjacencyMatrix& mat, const MazeGraph::PathRule& rule, int maxAttempts,
                       std::vector<int>& foundVs) {
    int bound = rule.bound;
    int threshold = bound * rule.thresholdNum / rule.thresholdDen;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        std::vector<bool> used(static_cast<size_t>(mat.Size()), false);
        for (int v : rule.blocked) used[static_cast<size_t>(v)] = true;
        const int start = engine::Random::Range(rule.startMin, rule.startMax);
        foundVs.clear();
        ReferenceDfs(rule.isDeadEndPresent ? start : 0, mat, used, foundVs);
        const auto centre = std::find(foundVs.begin(), foundVs.end(), 0);
        const int centreIndex = centre == foundVs.end() ? -1 : static_cast<int>(centre - foundVs.begin());
        if (centreIndex < 0 || centreIndex < threshold) continue;
        const int length = static_cast<int>(foundVs.size());
        if (rule.lowersBound) {
            if (length >= bound) return true;
            threshold = --bound * rule.thresholdNum / rule.thresholdDen;
        } else if (length > bound) {
            return true;
        }
    }
    return false;
}

// Random boards within the fast search's reach (up to 127 vertices, at most seven neighbours a cell),
// every rule the shapes use: dead ends or not, a bound that is lowered or not, blocked cells, starts
// that may fall on the outside. Sparse, so that walks meet dead ends and visited candidates.
TEST(MazeGraphFindPathTest, MatchesThePlainAttemptsDrawForDrawOnBoards) {
    engine::RandomGenerator shapes(7);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = shapes.Range(4, 128);
        const int maxDegree = trial % 3 == 0 ? 4 : 7;
        AdjacencyMatrix mat(n, 0);
        for (int v = 0; v < n; ++v) mat(v, v) = 1;
        std::vector<int> degree(static_cast<size_t>(n), 0);
        const auto join = [&](int a, int b, bool bothWays) {
            if (a == b || mat(a, b) == 1) return;
            if (degree[static_cast<size_t>(a)] >= maxDegree || degree[static_cast<size_t>(b)] >= maxDegree)
                return;
            mat(a, b) = 1;
            ++degree[static_cast<size_t>(a)];
            if (bothWays) {
                mat(b, a) = 1;
                ++degree[static_cast<size_t>(b)];
            }
        };
        // A chain through every cell keeps the outside reachable; then random shortcuts, some one-way.
        for (int v = 0; v + 1 < n; ++v) join(v, v + 1, true);
        for (int e = 0; e < n; ++e) join(shapes.Range(0, n), shapes.Range(0, n), shapes.Range(0, 6) != 0);

        MazeGraph::PathRule rule;
        rule.bound = shapes.Range(1, 9);
        rule.thresholdNum = shapes.Range(0, 2) == 0 ? 3 : 4;
        rule.thresholdDen = 5;
        rule.lowersBound = shapes.Range(0, 2) == 0;
        rule.isDeadEndPresent = shapes.Range(0, 2) == 0;
        rule.startMin = shapes.Range(1, n - 1);
        rule.startMax = shapes.Range(0, 2) == 0 ? n : n - 1;  // with the outside among the starts or not
        if (shapes.Range(0, 3) == 0) rule.blocked = {shapes.Range(1, n - 1)};
        SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << " bound " << rule.bound);

        engine::Random::InitState(trial);
        std::vector<int> expected;
        if (!ReferenceFindPath(mat, rule, 5000, expected)) continue;
        const engine::RandomGenerator expectedState = engine::Random::Global();

        engine::Random::InitState(trial);
        ASSERT_EQ(MazeGraph::FindPath(mat, rule), expected);
        ASSERT_EQ(DrawsBetween(expectedState, engine::Random::Global()), 0);
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

TEST(MazeGraphFindPathTest, BoundOfZeroLogsBadAndNegativeBoundIsSilent) {
    const AdjacencyMatrix mat = Graph(3, {{0, 1}, {1, 2}});
    for (int bound : {0, -1}) {
        SCOPED_TRACE(bound);
        MazeGraph::PathRule rule;
        rule.bound = bound;
        rule.startMin = 1;
        rule.startMax = 3;
        const LogCapture log;
        std::vector<int> path;
        EXPECT_EQ(CountDraws([&] { path = MazeGraph::FindPath(mat, rule); }), 0);
        EXPECT_EQ(log.Lines(), bound == 0 ? std::vector<std::string>{"BAD!"} : std::vector<std::string>{});
        EXPECT_TRUE(path.empty());
    }
}

TEST(MazeGraphFindPathTest, StartIsDrawnEvenWhenTheSearchStartsFromTheCentre) {
    // A chain 0 - 1 - 2 - outside: one start draw, then one draw at each of 0, 1 and 2.
    const AdjacencyMatrix mat = Graph(4, {{0, 1}, {1, 2}, {2, 3}});
    MazeGraph::PathRule rule;
    rule.bound = 2;
    rule.startMin = 1;
    rule.startMax = 3;
    std::vector<int> path;
    EXPECT_EQ(CountDraws([&] { path = MazeGraph::FindPath(mat, rule); }), 4);
    EXPECT_EQ(path, (std::vector<int>{3, 2, 1, 0}));
}

TEST(MazeGraphFindPathTest, DeadEndAttemptThatMissesTheCentreIsRepeated) {
    // From the start 1 the outside 2 is one step away, or two through the centre. Only the path through
    // the centre counts; each failed attempt costs two draws (start, choice), the good one three.
    const AdjacencyMatrix mat = Graph(3, {{0, 1}, {1, 2}, {0, 2}});
    MazeGraph::PathRule rule;
    rule.bound = 1;
    rule.startMin = 1;
    rule.startMax = 2;
    rule.isDeadEndPresent = true;
    bool sawRetry = false;
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        std::vector<int> path;
        const int draws = CountDraws([&] { path = MazeGraph::FindPath(mat, rule); });
        EXPECT_EQ(path, (std::vector<int>{2, 0, 1}));
        EXPECT_EQ((draws - 3) % 2, 0);
        sawRetry = sawRetry || draws > 3;
    }
    EXPECT_TRUE(sawRetry);
}

TEST(MazeGraphFindPathTest, LoweringBoundAcceptsAShorterPathOnTheNextAttempt) {
    // The only path has 6 entries, the centre at index 5. With the polar rule and bound 7 the threshold
    // 5 is met but the length is short: the bound drops to 6 and the second attempt is accepted. Each
    // attempt draws 6 times (start and one choice at each of 0 to 4).
    const AdjacencyMatrix mat = Graph(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    MazeGraph::PathRule rule;
    rule.bound = 7;
    rule.startMin = 2;
    rule.startMax = 6;
    rule.thresholdNum = 4;
    rule.thresholdDen = 5;
    rule.lowersBound = true;
    std::vector<int> path;
    EXPECT_EQ(CountDraws([&] { path = MazeGraph::FindPath(mat, rule); }), 12);
    EXPECT_EQ(path, (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

TEST(MazeGraphFindPathTest, BlockedVerticesAreKeptOffThePath) {
    // Two routes from the centre: 0 - 1 - outside or 0 - 2 - 3 - outside. Blocking 1 forces the long one.
    const AdjacencyMatrix mat = Graph(5, {{0, 1}, {1, 4}, {0, 2}, {2, 3}, {3, 4}});
    MazeGraph::PathRule rule;
    rule.bound = 1;
    rule.startMin = 1;
    rule.startMax = 5;
    rule.blocked = {1};
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(MazeGraph::FindPath(mat, rule), (std::vector<int>{4, 3, 2, 0})) << seed;
    }
}

// ---------------------------------------------------------------------------------------------------
// Boards without a path: minDist 0 walls every side but those inside the hole, or, when cleaning, only
// what the polar board walls regardless.

struct EmptyPathCase {
    const char* name;
    std::function<Commands(MazeGraph&, bool clean, int minDist)> generate;
    int walls;           // with cleaning off
    int wallsWhenClean;  // with cleaning on
    int draws;           // draws made before the (skipped) search
};

TEST(MazeGraphTest, BoardsWithoutAPath) {
    const EmptyPathCase cases[] = {
        // Polar: K inner arcs, K outer arcs, (L - 1) K ring arcs and L K blocks.
        {"polar 3x6", [](MazeGraph& g, bool c, int d) { return g.GenerateBasic(3, 6, c, d, false); }, 42, 12,
         0},
        {"polar 3x6 dead ends -> 4x9",
         [](MazeGraph& g, bool c, int d) { return g.GenerateBasic(3, 6, c, d, true); }, 81, 18, 2},
        {"polar 1x10", [](MazeGraph& g, bool c, int d) { return g.GenerateBasic(1, 10, c, d, false); }, 30,
         20, 0},
        {"polar no sectors", [](MazeGraph& g, bool c, int d) { return g.GenerateBasic(3, 0, c, d, false); },
         0, 0, 0},
        {"polar no rings", [](MazeGraph& g, bool c, int d) { return g.GenerateBasic(0, 6, c, d, false); }, 0,
         0, 0},
        // Square: 2 s (s + 1) sides less 2 c (c - 1) inside the hole.
        {"square 9/2 -> c 3", [](MazeGraph& g, bool c, int d) { return g.GenerateSquare(9, 2, c, d, false); },
         168, 0, 0},
        {"square 3 -> 7x7", [](MazeGraph& g, bool c, int d) { return g.GenerateSquare(3, 3, c, d, false); },
         100, 0, 0},
        {"square 10/4", [](MazeGraph& g, bool c, int d) { return g.GenerateSquare(10, 4, c, d, false); }, 196,
         0, 0},
        {"square 10/10 -> c 8",
         [](MazeGraph& g, bool c, int d) { return g.GenerateSquare(10, 10, c, d, false); }, 108, 0, 0},
        {"square 8/0 no hole",
         [](MazeGraph& g, bool c, int d) { return g.GenerateSquare(8, 0, c, d, false); }, 144, 0, 0},
        // Triangle: 3 s (s + 1) / 2 sides less the 9 inside the hole.
        {"triangle 5 -> 7", [](MazeGraph& g, bool c, int d) { return g.GenerateTriangle(5, c, d, false); },
         75, 0, 0},
        {"triangle 9", [](MazeGraph& g, bool c, int d) { return g.GenerateTriangle(9, c, d, false); }, 126, 0,
         0},
        {"triangle 10", [](MazeGraph& g, bool c, int d) { return g.GenerateTriangle(10, c, d, false); }, 156,
         0, 0},
        {"triangle 11", [](MazeGraph& g, bool c, int d) { return g.GenerateTriangle(11, c, d, false); }, 189,
         0, 0},
        // Hexagon: (6 cells + boundary) / 2 sides less the 12 inside the hole.
        {"hexagon 6 -> 7", [](MazeGraph& g, bool c, int d) { return g.GenerateHexa(6, c, d, true); }, 120, 0,
         0},
        {"hexagon 8 -> 9", [](MazeGraph& g, bool c, int d) { return g.GenerateHexa(8, c, d, true); }, 198, 0,
         0},
        {"hexagon 9", [](MazeGraph& g, bool c, int d) { return g.GenerateHexa(9, c, d, true); }, 198, 0, 0},
    };
    for (const EmptyPathCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        const bool hasBoard = tc.walls > 0;
        for (int minDist : {0, -3}) {
            SCOPED_TRACE(minDist);
            MazeGraph graph;
            Commands walls;
            const LogCapture log;
            EXPECT_EQ(CountDraws([&] { walls = tc.generate(graph, false, minDist); }), tc.draws);
            const std::vector<std::string> expectedLog =
                minDist == 0 && hasBoard ? std::vector<std::string>{"BAD!"} : std::vector<std::string>{};
            EXPECT_EQ(log.Lines(), expectedLog);
            EXPECT_EQ(static_cast<int>(walls.size()), tc.walls);
            // Every side once.
            for (const auto& [key, count] : Census(walls)) EXPECT_EQ(count, 1);
        }
        const LogCapture quiet;
        MazeGraph graph;
        EXPECT_EQ(static_cast<int>(tc.generate(graph, true, 0).size()), tc.wallsWhenClean);
    }
}

// ---------------------------------------------------------------------------------------------------
// Polar board

TEST(MazeGraphPolarTest, TenSectorGeometry) {
    // One ring between radii 5 and 17; f = 36, g = 18.
    MazeGraph graph;
    const LogCapture quiet;
    const Commands walls = graph.GenerateBasic(1, 10, false, 0, false);
    EXPECT_TRUE(Contains(walls, BuildCommand().AssignLerp(5, 90, 126)));   // sector 3, inner circle
    EXPECT_TRUE(Contains(walls, BuildCommand().AssignLerp(17, 90, 126)));  // sector 3, outer edge
    EXPECT_TRUE(Contains(walls, BuildCommand().AssignBlock(5, 17, 126)));  // between sectors 3 and 4
    // Sector 0 straddles 0 degrees: its arcs end below where they start.
    EXPECT_TRUE(Contains(walls, BuildCommand().AssignLerp(5, 342, 18)));
    // The boundary after the last sector is left at 360 - g.
    EXPECT_TRUE(Contains(walls, BuildCommand().AssignBlock(5, 17, 342)));
    EXPECT_EQ(walls.front().angle1, 342.0f);
    EXPECT_EQ(walls.front().angle2, 18.0f);
}

// Arcs of one circle at the given radius, one per sector of a board of `sectors`.
Commands CircleArcs(float radius, int sectors) {
    Commands arcs;
    const float f = 360.0f / static_cast<float>(sectors);
    for (int k = 0; k < sectors; ++k) {
        float a1 = f * static_cast<float>(k) - f * 0.5f;
        if (a1 < 0) a1 += 360.0f;
        arcs.push_back(BuildCommand().AssignLerp(radius, a1, f * 0.5f + f * static_cast<float>(k)));
    }
    return arcs;
}

TEST(MazeGraphPolarTest, CentreOpensOnlyWhereThePathLeavesItAndTheEdgeHasOneGap) {
    struct Case {
        int layers, sectors;
        bool deadEnds;
        int boardSectors;
        std::vector<std::vector<int>> openings;  // each opening is one sector out of a set
    };
    const Case cases[] = {
        {4, 6, false, 6, {{0}}},
        {3, 6, true, 9, {{0}, {8}}},  // 9 sectors: the draws are overridden
        {5, 10, true, 10, {{1, 2}, {8, 9}}},
    };
    for (const Case& tc : cases) {
        const Commands inner = CircleArcs(5.0f, tc.boardSectors);
        const Commands outer = CircleArcs(17.0f, tc.boardSectors);
        for (int seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE(testing::Message() << tc.layers << "x" << tc.sectors << " seed " << seed);
            engine::Random::InitState(seed);
            MazeGraph graph;
            const int minDist = tc.layers * tc.sectors * 4 / 5;
            const Commands walls =
                graph.GenerateBasic(tc.layers, tc.sectors, seed % 2 == 0, minDist, tc.deadEnds);
            for (const auto& choices : tc.openings) {
                int open = 0;
                for (int k : choices) open += Contains(walls, inner[static_cast<size_t>(k)]) ? 0 : 1;
                EXPECT_EQ(open, 1);
            }
            EXPECT_EQ(CountPresent(walls, inner), tc.boardSectors - static_cast<int>(tc.openings.size()));
            EXPECT_EQ(CountPresent(walls, outer), tc.boardSectors - 1);
        }
    }
}

TEST(MazeGraphPolarTest, BoundIsCappedBySmallBoards) {
    // 3 x 6 cells cap minDist 40 at 14 (threshold 11); uncapped, the threshold of 32 could never be met
    // on 18 cells and the call would not return.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        MazeGraph graph;
        EXPECT_FALSE(graph.GenerateBasic(3, 6, false, 40, false).empty());
    }
}

// ---------------------------------------------------------------------------------------------------
// Square board

Commands SquareSides(int size, std::initializer_list<std::array<int, 3>> sides) {
    Commands walls;
    for (const auto& [i, j, dir] : sides) MazeGraph::AddBlockCommand(walls, size, i, j, dir);
    return walls;
}

TEST(MazeGraphSquareTest, SideGeometry) {
    // 7 x 7 cells of 30 / 7 units; the top-left cell's top side runs along the board's top edge.
    Commands walls;
    for (int dir = 0; dir < 5; ++dir) MazeGraph::AddBlockCommand(walls, 7, 0, 0, dir);
    ASSERT_EQ(walls.size(), 4u);
    const float w = 30.0f / 7.0f;
    EXPECT_NEAR(walls[1].point1.x, -15.0f, 1e-5f);
    EXPECT_NEAR(walls[1].point1.y, 15.0f, 1e-5f);
    EXPECT_NEAR(walls[1].point2.x, -15.0f + w, 1e-5f);
    EXPECT_NEAR(walls[1].point2.y, 15.0f, 1e-5f);
    EXPECT_NEAR(walls[3].point1.y, 15.0f - w, 1e-5f);   // bottom
    EXPECT_NEAR(walls[2].point1.x, -15.0f + w, 1e-5f);  // right
}

TEST(MazeGraphSquareTest, HoleOpensUpwardOnlyAndTheEdgeHasOneGapAwayFromTheCorners) {
    struct Case {
        int size, centreSize;
        int minDist;
        Commands mayOpen;    // top sides of hole cells the path may pass
        Commands neverOpen;  // the rest of the hole's boundary
    };
    const Case cases[] = {
        // c = 3, hole rows and columns 3 to 5; no opening in column 4.
        {9, 2, 20, SquareSides(9, {{3, 3, 1}, {3, 5, 1}}),
         SquareSides(9, {{3, 4, 1},
                         {3, 3, 0},
                         {4, 3, 0},
                         {5, 3, 0},
                         {3, 6, 0},
                         {4, 6, 0},
                         {5, 6, 0},
                         {6, 3, 1},
                         {6, 4, 1},
                         {6, 5, 1}})},
        // c = 4, hole rows and columns 3 to 6; no opening in column 5.
        {10, 4, 25, SquareSides(10, {{3, 3, 1}, {3, 4, 1}, {3, 6, 1}}),
         SquareSides(10, {{3, 5, 1}, {3, 3, 0}, {6, 3, 0}, {3, 7, 0}, {6, 7, 0}, {7, 3, 1}, {7, 6, 1}})},
    };
    for (const Case& tc : cases) {
        const int s = tc.size;
        Commands edge;
        for (int k = 0; k < s; ++k) {
            MazeGraph::AddBlockCommand(edge, s, 0, k, 1);
            MazeGraph::AddBlockCommand(edge, s, k, 0, 0);
            MazeGraph::AddBlockCommand(edge, s, s - 1, k, 3);
            MazeGraph::AddBlockCommand(edge, s, k, s - 1, 2);
        }
        const Commands corners = SquareSides(s, {{0, 0, 1},
                                                 {0, 0, 0},
                                                 {0, s - 1, 1},
                                                 {0, s - 1, 2},
                                                 {s - 1, 0, 0},
                                                 {s - 1, 0, 3},
                                                 {s - 1, s - 1, 2},
                                                 {s - 1, s - 1, 3}});
        for (bool deadEnds : {false, true}) {
            for (int seed = 0; seed < 30; ++seed) {
                SCOPED_TRACE(testing::Message() << s << " dead ends " << deadEnds << " seed " << seed);
                engine::Random::InitState(seed);
                MazeGraph graph;
                const Commands walls =
                    graph.GenerateSquare(s, tc.centreSize, seed % 2 == 0, tc.minDist, deadEnds);
                const int open = static_cast<int>(tc.mayOpen.size()) - CountPresent(walls, tc.mayOpen);
                if (deadEnds) {
                    EXPECT_TRUE(open == 1 || open == 2) << open;
                } else {
                    EXPECT_EQ(open, 1);
                }
                EXPECT_EQ(CountPresent(walls, tc.neverOpen), static_cast<int>(tc.neverOpen.size()));
                EXPECT_EQ(CountPresent(walls, edge), 4 * s - 1);
                EXPECT_EQ(CountPresent(walls, corners), static_cast<int>(corners.size()));
            }
        }
    }
}

TEST(MazeGraphSquareTest, FirstCommandsAreTheFirstCellsTopThenLeft) {
    MazeGraph graph;
    const LogCapture quiet;
    const Commands walls = graph.GenerateSquare(9, 3, false, 0, false);
    const Commands expected = SquareSides(9, {{0, 0, 1}, {0, 0, 0}, {0, 1, 1}});
    ASSERT_GE(walls.size(), 3u);
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(KeyOf(walls[k]), KeyOf(expected[k])) << k;
}

// ---------------------------------------------------------------------------------------------------
// Triangle board

Commands TriangleSides(int size, std::initializer_list<std::array<int, 3>> sides) {
    Commands walls;
    for (const auto& [i, j, dir] : sides) MazeGraph::AddTriangleBlockCommand(walls, size, i, j, dir);
    return walls;
}

TEST(MazeGraphTriangleTest, RowZeroComesFirstLeftRightBottom) {
    MazeGraph graph;
    const LogCapture quiet;
    const Commands walls = graph.GenerateTriangle(9, false, 0, false);
    const Commands expected = TriangleSides(9, {{0, 0, 0}, {0, 1, 1}, {0, 0, 2}});
    ASSERT_GE(walls.size(), 3u);
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(KeyOf(walls[k]), KeyOf(expected[k])) << k;
    // The apex of the board: a = 20 / 9, h = a sqrt(3); the top cell's point is at y = h (2.5 + 4.5).
    const float a = 20.0f / 9.0f;
    const float h = a * 1.7320508f;
    EXPECT_NEAR(walls[0].point2.x, 0.0f, 1e-5f);
    EXPECT_NEAR(walls[0].point2.y, h * 7.0f, 1e-4f);
    EXPECT_NEAR(walls[0].point1.x, -a, 1e-5f);
    Commands unknown;
    MazeGraph::AddTriangleBlockCommand(unknown, 9, 0, 0, 3);
    EXPECT_TRUE(unknown.empty());
}

TEST(MazeGraphTriangleTest, HoleOpensOnlyThroughItsApexCell) {
    for (int size : {7, 9, 10, 11}) {
        const int m = (size / 2) % 2 == 0 ? size / 2 : size / 2 + 1;
        const Commands apex = TriangleSides(size, {{m, m, 0}, {m, m + 1, 1}});
        const Commands boundary = TriangleSides(size, {{m + 1, m, 0},
                                                       {m + 2, m, 0},
                                                       {m + 1, m + 3, 1},
                                                       {m + 2, m + 5, 1},
                                                       {m + 2, m, 2},
                                                       {m + 2, m + 2, 2},
                                                       {m + 2, m + 4, 2}});
        for (bool deadEnds : {false, true}) {
            for (int seed = 0; seed < 30; ++seed) {
                SCOPED_TRACE(testing::Message() << size << " dead ends " << deadEnds << " seed " << seed);
                engine::Random::InitState(seed);
                MazeGraph graph;
                const Commands walls = graph.GenerateTriangle(size, seed % 2 == 0, 20, deadEnds);
                const int open = 2 - CountPresent(walls, apex);
                if (deadEnds) {
                    EXPECT_TRUE(open == 1 || open == 2) << open;
                } else {
                    EXPECT_EQ(open, 1);
                }
                EXPECT_EQ(CountPresent(walls, boundary), static_cast<int>(boundary.size()));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Hexagon board

TEST(MazeGraphHexaTest, SidesAreStoredWithExchangedCoordinates) {
    // s = 9: R = 2.333, w = 4.041, hx = 2.021, hy = 1.167. The right side of the middle cell runs along
    // u = hx from v = -hy to v = hy, stored as (v, u).
    Commands walls;
    MazeGraph::AddHexaSegment(walls, 9, 4, 4, 2);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].type, BuildCommand::kSegment);
    EXPECT_NEAR(walls[0].point1.x, -1.167f, 1e-3f);
    EXPECT_NEAR(walls[0].point1.y, 2.021f, 1e-3f);
    EXPECT_NEAR(walls[0].point2.x, 1.167f, 1e-3f);
    EXPECT_NEAR(walls[0].point2.y, 2.021f, 1e-3f);
    // Row 0 lies at the largest x; j grows with y. Row pitch hy + hx = 3.187.
    walls.clear();
    MazeGraph::AddHexaSegment(walls, 9, 0, 0, 5);
    MazeGraph::AddHexaSegment(walls, 9, 0, 0, 6);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_NEAR(walls[0].point1.x, 4 * 3.187f - 1.167f, 2e-3f);
    EXPECT_NEAR(walls[0].point1.y, 4.041f * (0.5f - 2.5f) - 2.021f, 2e-3f);
}

TEST(MazeGraphHexaTest, HoleOpensIntoTheTwoCellsOnItsRight) {
    for (int size : {7, 9}) {
        const int half = size / 2;
        Commands openings;
        MazeGraph::AddHexaSegment(openings, size, half - 1, half, 1);  // into (half - 2, half)
        MazeGraph::AddHexaSegment(openings, size, half + 2, half, 0);  // into (half + 2, half)
        for (bool deadEnds : {false, true}) {
            for (int seed = 0; seed < 30; ++seed) {
                SCOPED_TRACE(testing::Message() << size << " dead ends " << deadEnds << " seed " << seed);
                engine::Random::InitState(seed);
                MazeGraph graph;
                const Commands walls = graph.GenerateHexa(size, seed % 2 == 0, 15, deadEnds);
                // A dead-end start is never the centre, so such a path goes in through one opening
                // and out through the other.
                EXPECT_EQ(CountPresent(walls, openings), deadEnds ? 0 : 1);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The game's parameter sets: golden hashes and termination

TEST(MazeGraphTest, GoldenCommandLists) {
    struct Case {
        const char* name;
        std::function<Commands(MazeGraph&)> generate;
        size_t count;
        uint64_t hash;
    };
    const Case cases[] = {
        {"polar 4x6/19", [](MazeGraph& g) { return g.GenerateBasic(4, 6, false, 19, false); }, 35,
         0xc6ce72199386044ull},
        {"polar 4x6/19 clean", [](MazeGraph& g) { return g.GenerateBasic(4, 6, true, 19, false); }, 31,
         0xf87edd21cd8cbe75ull},
        {"polar 5x10/40 dead ends", [](MazeGraph& g) { return g.GenerateBasic(5, 10, true, 40, true); }, 63,
         0x1c6cc58943b4bf55ull},
        {"square 11/3/30", [](MazeGraph& g) { return g.GenerateSquare(11, 3, false, 30, false); }, 221,
         0xe5497ce090a2b373ull},
        {"square 11/3/30 clean dead ends",
         [](MazeGraph& g) { return g.GenerateSquare(11, 3, true, 30, true); }, 112, 0x641ac5e42034d416ull},
        {"triangle 11/40", [](MazeGraph& g) { return g.GenerateTriangle(11, false, 40, false); }, 140,
         0x7ece4d8664d59187ull},
        {"triangle 11/40 clean dead ends",
         [](MazeGraph& g) { return g.GenerateTriangle(11, true, 40, true); }, 68, 0x28b7a56ee9123ac5ull},
        {"hexagon 9/35 dead ends", [](MazeGraph& g) { return g.GenerateHexa(9, false, 35, true); }, 162,
         0xaa1989211d4617e6ull},
        {"hexagon 9/35 clean dead ends", [](MazeGraph& g) { return g.GenerateHexa(9, true, 35, true); }, 139,
         0xbd3f549096b28441ull},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        engine::Random::InitState(1234);
        MazeGraph graph;
        const Commands walls = tc.generate(graph);
        EXPECT_EQ(walls.size(), tc.count);
        EXPECT_EQ(Hash(walls), tc.hash) << std::hex << Hash(walls);
    }
}

struct GameSet {
    std::string name;
    std::function<Commands(MazeGraph&, bool clean, bool deadEnds)> generate;
    std::function<Commands(MazeGraph&)> fullBoard;  // every side but those inside the hole
    int minSteps;  // the fewest steps a qualifying path has; each opens at least one side
    std::vector<bool> deadEndFlags;
};

std::vector<GameSet> GameSets() {
    std::vector<GameSet> sets;
    // Polar: up to level 20 no dead ends; from 21 on, dead ends come with at least 9 sectors and 4 or
    // 5 rings. The bound may be lowered, so only the ring count is a sure minimum.
    for (int layers = 3; layers <= 5; ++layers) {
        for (int sectors = 6; sectors <= 10; ++sectors) {
            const int minPath = layers * sectors * 4 / 5;
            std::vector<bool> flags{false};
            if (layers >= 4 && sectors >= 9) flags.push_back(true);
            sets.push_back({"polar_" + std::to_string(layers) + "x" + std::to_string(sectors),
                            [=](MazeGraph& g, bool c, bool d) {
                                return g.GenerateBasic(layers, sectors, c, minPath, d);
                            },
                            [=](MazeGraph& g) { return g.GenerateBasic(layers, sectors, false, 0, false); },
                            layers + 1, flags});
        }
    }
    const auto square = [&sets](int size, int centre, int minDist) {
        sets.push_back(
            {"square_" + std::to_string(size) + "_" + std::to_string(centre) + "_" + std::to_string(minDist),
             [=](MazeGraph& g, bool c, bool d) { return g.GenerateSquare(size, centre, c, minDist, d); },
             [=](MazeGraph& g) { return g.GenerateSquare(size, centre, false, 0, false); },
             minDist,
             {false, true}});
    };
    square(9, 3, 20);
    square(10, 4, 25);
    square(11, 3, 30);
    const auto triangle = [&sets](int size, int minDist) {
        sets.push_back({"triangle_" + std::to_string(size) + "_" + std::to_string(minDist),
                        [=](MazeGraph& g, bool c, bool d) { return g.GenerateTriangle(size, c, minDist, d); },
                        [=](MazeGraph& g) { return g.GenerateTriangle(size, false, 0, false); },
                        minDist,
                        {false, true}});
    };
    triangle(9, 30);
    triangle(10, 30);
    triangle(11, 40);
    for (int minDist : {20, 30, 35}) {
        sets.push_back({"hexagon_9_" + std::to_string(minDist),
                        [=](MazeGraph& g, bool c, bool d) { return g.GenerateHexa(9, c, minDist, d); },
                        [](MazeGraph& g) { return g.GenerateHexa(9, false, 0, true); },
                        minDist,
                        {false, true}});
    }
    return sets;
}

void PrintTo(const GameSet& set, std::ostream* os) {
    *os << set.name;
}

class MazeGraphGameSetTest : public testing::TestWithParam<GameSet> {};

// Every parameter set the game uses finds its path for a wide sample of seeds (a call that could not
// would never return), and its walls are a subset of the fully walled board with at least one side
// opened per step of the path.
TEST_P(MazeGraphGameSetTest, TerminatesAndOpensAPath) {
    const GameSet& set = GetParam();
    const LogCapture quiet;
    MazeGraph fullGraph;
    const std::map<WallKey, int> full = Census(set.fullBoard(fullGraph));
    const int fullCount = static_cast<int>(full.size());
    for (bool deadEnds : set.deadEndFlags) {
        for (bool clean : {false, true}) {
            for (int seed = 0; seed < 300; ++seed) {
                engine::Random::InitState(seed);
                MazeGraph graph;
                const Commands walls = set.generate(graph, clean, deadEnds);
                int inFull = 0;
                for (const auto& [key, count] : Census(walls)) {
                    const auto it = full.find(key);
                    if (it != full.end() && count == 1) ++inFull;
                }
                ASSERT_EQ(inFull, static_cast<int>(walls.size()))
                    << "a wall off the board or twice; dead ends " << deadEnds << " clean " << clean
                    << " seed " << seed;
                if (!clean) {
                    ASSERT_GE(fullCount - static_cast<int>(walls.size()), set.minSteps)
                        << "dead ends " << deadEnds << " seed " << seed;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GameSets, MazeGraphGameSetTest, testing::ValuesIn(GameSets()),
                         [](const testing::TestParamInfo<GameSet>& info) { return info.param.name; });

}  // namespace
}  // namespace spinfall
