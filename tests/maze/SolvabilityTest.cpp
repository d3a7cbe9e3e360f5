// Can the balls get out? For a sample of mazes, the placed wall pieces are rasterised as boxes in the
// maze plane and the free space for a ball's centre is flood-filled from the ball start area. A maze
// is solvable when that space reaches beyond every wall. This looks only at the pieces the Maze would
// place, not at the generator's own idea of its path, so it also catches faults in the builders and
// in the catalogue's choice of parameters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "maze/LevelCatalogue.h"

namespace spinfall {
namespace {

// Ball diameter as the game lays them out: 11 / d for a ball grid of side d, which is 17 for up to
// 206 balls and 18 above.
float BallDiameter(int32_t ballsCnt) {
    return ballsCnt <= 206 ? 11.0f / 17.0f : 11.0f / 18.0f;
}

struct Solvability {
    bool startFree = false;     // some ball centre fits in the start area
    bool reachesOut = false;    // ... and can travel from there to beyond every wall
    float reachedShare = 0.0f;  // share of the free start cells that reach out
    float outerRadius = 0.0f;   // where "out" begins: past the farthest wall
};

// Rasterises on a square grid of cell size `cell`. A cell is free when its centre is at least the
// ball's radius from every piece (each piece a rotated rectangle of its length by its thickness).
class FreeSpace {
public:
    FreeSpace(const std::vector<WallPiece>& pieces, float ballRadius, float cell = 0.04f) : _cell(cell) {
        for (const WallPiece& p : pieces) {
            const float reach = glm::length(glm::vec2(p.position)) + 0.5f * glm::length(glm::vec2(p.scale));
            _outerRadius = std::max(_outerRadius, reach);
        }
        _outerRadius = std::max(_outerRadius + 0.5f, 25.0f);
        _half = _outerRadius + 1.0f;
        _n = static_cast<int>(std::ceil(2.0f * _half / _cell));
        _blocked.assign(static_cast<std::size_t>(_n) * static_cast<std::size_t>(_n), 0);
        for (const WallPiece& p : pieces) Block(p, ballRadius);
    }

    Solvability Flood(const glm::vec2& startCentre, float startHalfSide) const {
        Solvability result;
        result.outerRadius = _outerRadius;
        std::vector<int32_t> label(_blocked.size(), -1);  // flood region per free cell
        std::vector<int32_t> queue;
        std::vector<bool> regionOut;
        int startCells = 0, startCellsOut = 0;
        std::vector<int32_t> startRegions;
        for (int iy = 0; iy < _n; ++iy) {
            for (int ix = 0; ix < _n; ++ix) {
                const glm::vec2 c = Centre(ix, iy);
                if (std::abs(c.x - startCentre.x) > startHalfSide ||
                    std::abs(c.y - startCentre.y) > startHalfSide)
                    continue;
                const std::size_t idx = Index(ix, iy);
                if (_blocked[idx]) continue;
                ++startCells;
                if (label[idx] < 0) {
                    label[idx] = static_cast<int32_t>(regionOut.size());
                    regionOut.push_back(FillFrom(idx, label, queue));
                }
                if (regionOut[static_cast<std::size_t>(label[idx])]) ++startCellsOut;
            }
        }
        result.startFree = startCells > 0;
        result.reachesOut = startCellsOut > 0;
        result.reachedShare =
            startCells > 0 ? static_cast<float>(startCellsOut) / static_cast<float>(startCells) : 0;
        return result;
    }

private:
    std::size_t Index(int ix, int iy) const {
        return static_cast<std::size_t>(iy) * static_cast<std::size_t>(_n) + static_cast<std::size_t>(ix);
    }
    glm::vec2 Centre(int ix, int iy) const {
        return {-_half + (static_cast<float>(ix) + 0.5f) * _cell,
                -_half + (static_cast<float>(iy) + 0.5f) * _cell};
    }

    void Block(const WallPiece& p, float r) {
        const float rz = glm::radians(p.rotationZ);
        const float cs = std::cos(rz), sn = std::sin(rz);
        const float hx = 0.5f * p.scale.x, hy = 0.5f * p.scale.y;
        const float bound = std::sqrt(hx * hx + hy * hy) + r;
        const int x0 = std::max(0, static_cast<int>((p.position.x - bound + _half) / _cell));
        const int x1 = std::min(_n - 1, static_cast<int>((p.position.x + bound + _half) / _cell) + 1);
        const int y0 = std::max(0, static_cast<int>((p.position.y - bound + _half) / _cell));
        const int y1 = std::min(_n - 1, static_cast<int>((p.position.y + bound + _half) / _cell) + 1);
        for (int iy = y0; iy <= y1; ++iy) {
            for (int ix = x0; ix <= x1; ++ix) {
                const glm::vec2 d = Centre(ix, iy) - glm::vec2(p.position);
                // Distance from the cell centre to the rectangle, in the piece's own frame.
                const float lx = std::max(std::abs(cs * d.x + sn * d.y) - hx, 0.0f);
                const float ly = std::max(std::abs(-sn * d.x + cs * d.y) - hy, 0.0f);
                if (lx * lx + ly * ly < r * r) _blocked[Index(ix, iy)] = 1;
            }
        }
    }

    // Labels the free region around idx (4-neighbours); true when it reaches beyond the walls.
    bool FillFrom(std::size_t idx, std::vector<int32_t>& label, std::vector<int32_t>& queue) const {
        const int32_t region = label[idx];
        bool out = false;
        queue.assign(1, static_cast<int32_t>(idx));
        const float out2 = _outerRadius * _outerRadius;
        while (!queue.empty()) {
            const int32_t at = queue.back();
            queue.pop_back();
            const int ix = at % _n, iy = at / _n;
            const glm::vec2 c = Centre(ix, iy);
            if (c.x * c.x + c.y * c.y >= out2) out = true;
            const int nx[4] = {ix - 1, ix + 1, ix, ix};
            const int ny[4] = {iy, iy, iy - 1, iy + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= _n || ny[k] >= _n) continue;
                const std::size_t next = Index(nx[k], ny[k]);
                if (_blocked[next] || label[next] >= 0) continue;
                label[next] = region;
                queue.push_back(static_cast<int32_t>(next));
            }
        }
        return out;
    }

    float _cell;
    float _outerRadius = 0.0f;
    float _half = 0.0f;
    int _n = 0;
    std::vector<uint8_t> _blocked;
};

Solvability Analyse(const LevelLayout& layout) {
    const FreeSpace space(layout.pieces, 0.5f * BallDiameter(layout.ballsCnt));
    return space.Flood(glm::vec2(layout.ballsCentre), 2.0f * layout.ballsScale);
}

// Every ball of the start area must be able to get out.
bool IsSolvable(const Solvability& s) {
    return s.reachesOut && s.reachedShare == 1.0f;
}

std::string Describe(int level, int subLevel, const LevelLayout& layout, const Solvability& s) {
    std::ostringstream text;
    text << "level " << level << " sub " << subLevel << " (" << GetInfo(layout) << ", "
         << layout.pieces.size() << " pieces): ";
    if (!s.startFree) {
        text << "start area walled in";
    } else if (!s.reachesOut) {
        text << "no way out";
    } else {
        text << "only " << s.reachedShare * 100 << "% of the start area has a way out";
    }
    return text.str();
}

// The checker itself, on fixtures whose answer is known: a closed ring, a ring with a slit narrower
// than a ball, and a ring with a gap wide enough.
TEST(SolvabilityTest, CheckerSeesWallsGapsAndSlits) {
    const auto ringWithGap = [](float gapDegrees) {
        LevelLayout layout;
        layout.ballsCnt = 100;
        if (gapDegrees <= 0) {
            std::vector<int> none;
            GenerateCircle(layout.pieces, 11, 40, none, 1);
        } else {
            GenerateLerp(layout.pieces, 11, 0.5f * gapDegrees, 360 - 0.5f * gapDegrees, 1);
        }
        return layout;
    };
    EXPECT_FALSE(Analyse(ringWithGap(0)).reachesOut);
    // Ring pieces on radius 11 are 1 thick; at the inner face (10.5) a gap of g degrees is roughly
    // 10.5 * g * pi / 180 wide less the corners: 2 degrees leave no room for a 0.65 ball, 8 do.
    EXPECT_FALSE(Analyse(ringWithGap(2)).reachesOut);
    const Solvability open = Analyse(ringWithGap(8));
    EXPECT_TRUE(open.reachesOut);
    EXPECT_FLOAT_EQ(open.reachedShare, 1.0f);

    // A start area inside a wall: nothing fits there.
    LevelLayout walled;
    walled.ballsCnt = 100;
    GenerateSegment(walled.pieces, {-3, 0}, {3, 0}, 5, 0);
    EXPECT_FALSE(Analyse(walled).startFree);
}

TEST(SolvabilityTest, EveryHandMadeMazeLetsTheBallsOut) {
    std::vector<std::string> failures;
    for (int level : {1, 2, 3, 4, 5, 6, 7, 10}) {
        for (int subLevel = 0; subLevel < 3; ++subLevel) {
            const LevelLayout layout = GenerateLevelLayout(level, subLevel);
            const Solvability s = Analyse(layout);
            if (!IsSolvable(s)) failures.push_back(Describe(level, subLevel, layout, s));
        }
    }
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

const char* KindName(MazeKind kind) {
    switch (kind) {
        case MazeKind::kHandMade:
            return "hand-made";
        case MazeKind::kPolar:
            return "polar";
        case MazeKind::kSquare:
            return "square";
        case MazeKind::kTriangle:
            return "triangle";
        case MazeKind::kHexagon:
            return "hexagon";
    }
    return "?";
}

// Every generated level from 8 to 60 (all four shapes, each with and without cleaning and dead ends)
// and a few runs of far levels.
TEST(SolvabilityTest, GeneratedMazesLetTheBallsOut) {
    std::vector<int> levels = {8, 9};
    for (int level = 11; level <= 60; ++level) levels.push_back(level);
    for (int level = 1000; level < 1010; ++level) levels.push_back(level);
    for (int level = 99991; level <= 100000; ++level) levels.push_back(level);

    std::vector<std::string> failures;
    std::map<std::string, int> variants;  // kind / cleaning / dead ends as the generator got them
    for (int level : levels) {
        for (int subLevel = 0; subLevel < 3; ++subLevel) {
            const LevelLayout layout = GenerateLevelLayout(level, subLevel);
            ASSERT_NE(layout.generator.kind, MazeKind::kHandMade);
            ASSERT_FALSE(layout.pieces.empty());
            const GeneratorRequest& g = layout.generator;
            ++variants[std::string(KindName(g.kind)) + (g.shouldCleanRedundant ? " cleaned" : " full") +
                       (g.isDeadEndPresent ? " dead-ends" : "")];
            const Solvability s = Analyse(layout);
            if (!IsSolvable(s))
                failures.push_back(Describe(level, subLevel, layout, s) + " [" + KindName(g.kind) + "]");
        }
    }
    for (const char* kind : {"polar", "square", "triangle", "hexagon"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(variants[std::string(kind) + " cleaned dead-ends"], 0);
        EXPECT_GT(variants[std::string(kind) + " full dead-ends"], 0);
        if (std::string(kind) != "hexagon") {  // the hexagon always gets dead ends
            EXPECT_GT(variants[std::string(kind) + " cleaned"], 0);
            EXPECT_GT(variants[std::string(kind) + " full"], 0);
        }
    }
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace spinfall
