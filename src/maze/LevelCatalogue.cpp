#include "maze/LevelCatalogue.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "engine/random/Random.h"
#include "generators/MazeGraph.h"

namespace spinfall {

namespace {

constexpr int kSubLevels = 3;

// The hand-made mazes: every wall 1 thick, placed in the order written.
class HandMadeBuilder {
public:
    // Keeps a reference, so the vector must outlive the builder; the walls go straight into it.
    explicit HandMadeBuilder(std::vector<WallPiece>& out) : _out(out) {}

    // A ring of chainsCnt chains with the listed chains left out.
    void Ring(float radius, int chainsCnt, std::vector<int> gaps) {
        GenerateCircle(_out, radius, chainsCnt, gaps, 1);
    }
    // A dashed ring: every other chain left out, starting with chain `first` (0 or 1).
    void DashedRing(float radius, int chainsCnt, int first) {
        // With 30 chains and first = 1 the gaps are 1, 3, 5 up to 29, which leaves the 15 even
        // chains standing.
        std::vector<int> gaps;
        for (int j = first; j < chainsCnt; j += 2) gaps.push_back(j);
        GenerateCircle(_out, radius, chainsCnt, gaps, 1);
    }
    // Angles are in degrees. The tables pass from greater than to when an arc runs through 0:
    // Arc(11, 35, 5) goes the long way round and leaves a gap from 5 to 35.
    void Arc(float radius, float from, float to) { GenerateLerp(_out, radius, from, to, 1); }
    void Block(float radius1, float radius2, float angle) { GenerateBlock(_out, radius1, radius2, angle, 1); }

private:
    std::vector<WallPiece>& _out;
};

// Forty chains split a ring into steps of 9 degrees, so a gap of four chains opens 36 degrees.
// Chain numbers wrap: {38, 39, 0, 1} is one opening across the ring's start, not two.
void BuildLevel1(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            b.Ring(11, 40, {38, 39, 0, 1});
            break;
        case 1:
            b.Ring(11, 40, {6, 7, 8, 9});
            b.Block(7, 11, 87);
            break;
        case 2:
            b.Ring(5, 40, {38, 39, 0, 1});
            b.Ring(13, 40, {29, 30, 31, 32});
            break;
    }
}

void BuildLevel2(HandMadeBuilder& b, int subLevel) {
    // Shared by all three sub-levels and placed ahead of the switch, so it is the first piece
    // group of each. Its gap of six chains is 54 degrees wide.
    b.Ring(5, 40, {37, 38, 39, 0, 1, 2});
    switch (subLevel) {
        case 0:
            b.Ring(13, 40, {19, 20, 21, 22});
            break;
        case 1:
            b.Ring(13, 40, {5, 6, 7, 8});
            b.Block(5, 13, 38);
            break;
        case 2:
            b.Ring(11, 40, {4, 5, 6, 7});
            b.Ring(17, 40, {9, 10, 11, 12});
            break;
    }
}

void BuildLevel3(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            b.Ring(5, 40, {37, 38, 39, 0, 1, 2});
            b.Ring(11, 40, {19, 20, 21, 22});
            b.Ring(17, 40, {37, 38, 39, 0, 1, 2});
            break;
        case 1:
            b.Ring(5, 40, {37, 38, 39, 0, 1, 2});
            b.Ring(11, 40, {5, 6, 7, 8});
            b.Ring(17, 40, {10, 11, 12, 13});
            b.Block(5, 11, 38);
            b.Block(11, 17, 86);
            break;
        case 2:
            // Each block below repeats the angle of an arc's end, so the walls meet: the blocks at
            // 160 and 200 tie the short arc at radius 11 to the ring at 5. Moving an arc's end
            // means moving its block too.
            b.Arc(5, 25, 335);
            b.Arc(11, 230, 25);
            b.Arc(11, 160, 200);
            b.Arc(11, 70, 110);
            b.Arc(17, 70, 25);
            b.Block(5, 17, 25);
            b.Block(5, 11, 160);
            b.Block(5, 11, 200);
            b.Block(11, 17, 230);
            b.Block(11, 17, 110);
            b.Block(11, 17, 70);
            break;
    }
}

// The inner ring has 30 chains of 12 degrees here, not 40 of 9. Its gap shrinks from five chains
// to four to three over the sub-levels, that is 60, 48 and 36 degrees.
void BuildLevel4(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            b.Ring(5, 30, {0, 1, 2, 28, 29});
            b.Ring(11, 40, {9, 10, 11});
            b.Ring(17, 40, {19, 20, 21});
            break;
        case 1:
            b.Ring(5, 30, {0, 1, 28, 29});
            b.Ring(11, 40, {6, 7, 8});
            b.Ring(17, 40, {11, 12, 13});
            b.Block(5, 11, 35);
            b.Block(11, 17, 90);
            break;
        case 2:
            b.Ring(5, 30, {0, 1, 29});
            b.Ring(11, 40, {19, 20, 21});
            b.Ring(17, 40, {0, 1, 39});
            break;
    }
}

void BuildLevel5(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            b.Arc(5, 25, 325);
            b.Arc(11, 25, 70);
            b.Arc(11, 110, 180);
            b.Arc(11, 220, 325);
            b.Arc(17, 325, 290);
            b.Block(5, 17, 325);
            b.Block(5, 11, 25);
            b.Block(5, 11, 70);
            b.Block(11, 17, 110);
            b.Block(11, 17, 180);
            b.Block(5, 11, 220);
            break;
        case 1:
            // The rings at 5 and 13 are both open from 40 to 80 degrees, and the short arc at 9
            // spans just those angles, standing between the two openings.
            b.Arc(5, 80, 40);
            b.Arc(9, 40, 80);
            b.Arc(13, 80, 40);
            b.Arc(17, 320, 280);
            b.Block(5, 13, 80);
            b.Block(5, 13, 0);
            b.Block(13, 17, 40);
            break;
        case 2:
            // Three dashed rings between two arcs, the dashes of neighbouring rings staggered.
            b.Arc(5, 30, 330);
            b.Arc(17, 30, 330);
            b.DashedRing(8, 30, 0);
            b.DashedRing(11, 30, 1);
            b.DashedRing(14, 30, 0);
            break;
    }
}

void BuildLevel6(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            b.Arc(5, 25, 335);
            b.Arc(13, 25, 90);
            b.Arc(9, 120, 145);
            b.Arc(13, 195, 335);
            b.Arc(17, 120, 90);
            b.Block(5, 13, 25);
            b.Block(5, 13, 335);
            b.Block(13, 17, 90);
            b.Block(9, 17, 120);
            b.Block(5, 13, 195);
            break;
        case 1:
            // One unbroken wall winding outwards: from the ring at 5 a block at 25 leads to radius
            // 9, one at 300 to radius 13 and one at 200 to radius 17, where the last arc ends at
            // 50.
            b.Arc(5, 25, 335);
            b.Arc(9, 300, 25);
            b.Arc(13, 200, 300);
            b.Arc(17, 50, 200);
            b.Block(5, 9, 25);
            b.Block(9, 13, 300);
            b.Block(13, 17, 200);
            break;
        case 2:
            b.Arc(5, 25, 335);
            b.Arc(17, 60, 25);
            b.Block(5, 17, 25);
            b.Block(12, 17, 230);
            b.Block(12, 17, 110);
            break;
    }
}

// In sub-level 0 each gap is 30 degrees wide, with centres at 0, 10, 20, 30 and 40 degrees.
void BuildLevel7(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            // Five rings whose gaps step 10 degrees clockwise from ring to ring.
            b.Arc(5, 15, 345);
            b.Arc(8, 25, 355);
            b.Arc(11, 35, 5);
            b.Arc(14, 45, 15);
            b.Arc(17, 55, 25);
            break;
        case 1:
            // The blocks from 25 to 265 stand 40 degrees apart and alternate between the inner
            // half (5 to 11) and the outer half (11 to 17), so a way round has to weave between
            // them. The full-height block at 335 closes the loop beside the outer gap, which runs
            // from 300 to 335.
            b.Arc(5, 25, 335);
            b.Arc(17, 335, 300);
            b.Block(5, 17, 335);
            b.Block(5, 11, 25);
            b.Block(11, 17, 65);
            b.Block(5, 11, 105);
            b.Block(11, 17, 145);
            b.Block(5, 11, 185);
            b.Block(11, 17, 225);
            b.Block(5, 11, 265);
            break;
        case 2:
            b.Arc(5, 90, 270);
            b.Block(5, 17, 90);
            b.Block(5, 17, 270);
            b.Arc(8, 330, 90);
            b.Arc(11, 270, 60);
            b.Arc(14, 330, 90);
            b.Arc(17, 270, 60);
            break;
    }
}

void BuildLevel10(HandMadeBuilder& b, int subLevel) {
    switch (subLevel) {
        case 0:
            // Seven rings whose gaps step 6 degrees counter-clockwise from ring to ring.
            b.Arc(5, 15, 345);
            b.Arc(7, 9, 339);
            b.Arc(9, 3, 333);
            b.Arc(11, 357, 327);
            b.Arc(13, 351, 321);
            b.Arc(15, 345, 315);
            b.Arc(17, 339, 309);
            break;
        case 1:
            // Four dashed rings of 18 short arcs each, the arcs 10, 9, 8 and 7 degrees long, alternate
            // rings offset by 10 degrees.
            b.Arc(5, 25, 335);
            // For k = 1 the radius is 11, the half span 4.5 and the first centre 10, so the first
            // arc runs from 5.5 to 14.5. For k = 0 it runs from -5 to 5, so Arc also receives
            // negative angles.
            for (int k = 0; k < 4; ++k) {
                const float radius = static_cast<float>(8 + 3 * k);
                const float halfSpan = 5.0f - 0.5f * static_cast<float>(k);
                for (int m = 0; m < 18; ++m) {
                    const float centre = static_cast<float>(10 * (k % 2) + 20 * m);
                    b.Arc(radius, centre - halfSpan, centre + halfSpan);
                }
            }
            break;
        case 2:
            // Seven rings whose gaps step 6 degrees clockwise from ring to ring.
            b.Arc(5, 15, 345);
            b.Arc(7, 21, 351);
            b.Arc(9, 27, 357);
            b.Arc(11, 33, 3);
            b.Arc(13, 39, 9);
            b.Arc(15, 45, 15);
            b.Arc(17, 51, 21);
            break;
    }
}

// Places the walls of a hand-made level (IsHandMadeLevel), sub-level 0 to 2.
void BuildHandMadeLevel(int level, int subLevel, std::vector<WallPiece>& out) {
    HandMadeBuilder b(out);
    // The cases must match IsHandMadeLevel: a level accepted there without a case here would get
    // no walls.
    switch (level) {
        case 1:
            BuildLevel1(b, subLevel);
            break;
        case 2:
            BuildLevel2(b, subLevel);
            break;
        case 3:
            BuildLevel3(b, subLevel);
            break;
        case 4:
            BuildLevel4(b, subLevel);
            break;
        case 5:
            BuildLevel5(b, subLevel);
            break;
        case 6:
            BuildLevel6(b, subLevel);
            break;
        case 7:
            BuildLevel7(b, subLevel);
            break;
        case 10:
            BuildLevel10(b, subLevel);
            break;
        default:
            break;
    }
}

}  // namespace

int32_t GetBallsCnt(int level) {
    const int64_t l = std::max(level, 1);
    // The division comes first and drops the remainder, which makes the steps: level 14 gives 100
    // + 4 * 2 * 5 = 140, the same as level 11. Level 101 reaches 500, the cap per maze.
    const int64_t count = int64_t{kMinBallsCnt} + int64_t{kBallMult} * ((l - 1) / 5) * 5;
    return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

int32_t GetLevelSeed(int level, int subLevel) {
    // Three seeds per level, without overlap between neighbours: level 13 uses 39 to 41 and level
    // 14 starts at 42. The extra 1000 gives the listed mazes another random sequence, so changing
    // it replaces their boards.
    int64_t seed = int64_t{level} * 3 + subLevel;
    if ((level == 11 && subLevel == 2) || (level == 12 && subLevel == 1) || level == 21) seed += 1000;
    // Wraps modulo 2^32 (defined for signed targets since C++20).
    return static_cast<int32_t>(seed);
}

bool IsHandMadeLevel(int level) {
    return (level >= 1 && level <= 7) || level == 10;
}

GeneratorRequest ChooseGenerator(int level, int subLevel, LevelLayout& layout) {
    using engine::Random::Range;
    GeneratorRequest request;
    // Square, triangle and hexagon levels keep these defaults, unless the dead-end step raises the
    // sectors; for them the values only feed the minimum path and the diagnostic record.
    int32_t layers = 4, sectors = 6;
    bool deadEnds = false;

    // 1. The kind, and the polar parameters (layers drawn before sectors).
    if (level == 8 || level == 9) {
        // No draw here: the sub-level alone sets 6, 7 or 8 sectors, for minimum paths of 14, 16
        // and 19.
        request.kind = MazeKind::kPolar;
        layers = 3;
        sectors = 6 + subLevel;
    } else if (level >= 25 && level % 10 == 5) {
        // Levels 25, 35, 45 and so on. This has to be tested before the general polar branch,
        // which would otherwise take them.
        request.kind = MazeKind::kHexagon;
    } else if (level % 5 == 1) {
        // Levels 11, 16, 21 and so on; 1 and 6 fit the test too but are hand-made and do not get
        // here from GenerateLevelLayout.
        request.kind = MazeKind::kSquare;
    } else if (level == 12 || (level >= 16 && (level % 5 == 2 || level % 5 == 4))) {
        // Level 12, then 17, 19, 22, 24 and so on.
        request.kind = MazeKind::kTriangle;
    } else if (level >= 15) {
        // What remains from 15 on: 15 itself, the multiples of 10, and levels ending in 3 or 8.
        request.kind = MazeKind::kPolar;
        layers = Range(4, 6);
        sectors = Range(6, 11);
    } else {
        // Levels 13 and 14.
        request.kind = MazeKind::kPolar;
        // Sub-level 1 draws twice, sub-level 2 once and sub-level 0 not at all, so the draws that
        // follow start at different points of the sequence.
        if (subLevel == 1) {
            layers = Range(3, 5);
            sectors = Range(6, 11);
        } else if (subLevel == 2) {
            sectors = Range(6, 11);
        }
    }

    // 2. Extra dead ends from level 21 on (so never for levels 8, 9, 13 and 14), with at least 9
    //    sectors (a polar maze is built with them; other kinds only record them).
    if (level >= 21 && Range(0, 2) == 0) {
        // Levels below 21 stop at the level test and use up no draw for this.
        deadEnds = true;
        // This must precede the minimum path, which it raises: with 4 layers, going from 6 to 9
        // sectors lifts it from 19 to 28.
        if (sectors <= 9) sectors = 9;
    }

    // 3. Cleaning of redundant walls.
    const bool clean = Range(0, 2) == 0;

    // 4. The minimum path; layers * sectors stays small, so the product cannot overflow.
    int32_t minPath = (layers * sectors * 4) / 5;
    // Level 25 gets 20, level 35 gets 30 and levels from 45 on get 35. Unlike the distances set
    // for triangles and squares below, this value also enters the diagnostic record.
    if (request.kind == MazeKind::kHexagon) minPath = level == 35 ? 30 : level < 45 ? 20 : 35;

    // 5. The kind's own settings and draws, and how its commands are built.
    request.shouldCleanRedundant = clean;
    // Polar and hexagon boards keep this distance; the triangle and square cases replace it.
    request.minDist = minPath;
    switch (request.kind) {
        case MazeKind::kHexagon:
            layout.perfectMultiplier = 1.5f;
            layout.ballsScale = 0.3f;
            request.size = 9;
            // Fixed, whatever the dead-end draw above gave; this kind makes no draws of its own.
            request.isDeadEndPresent = true;
            request.buildMode = BuildMode::kSegment;
            request.buildValue = 0.1f;
            break;
        case MazeKind::kTriangle: {
            layout.ballsScale = 0.3f;
            request.minDist = 30;
            // Level 12 makes one draw here and the other triangle levels two, cleaning before dead
            // ends.
            if (level == 12) {
                layout.ballsCentre = {0.0f, 3.0f, 0.0f};
                request.size = 9;
                // Replaces the cleaning choice drawn in step 3. That earlier draw still counts,
                // since it moves the sequence on; skipping it for triangles would change their
                // boards.
                request.shouldCleanRedundant = Range(0, 2) == 0;
                request.isDeadEndPresent = false;
            } else {
                // Only levels 17 and 19 come here; from 22 on the board is larger and the ball
                // grid stays at the origin.
                if (level < 20) {
                    layout.ballsCentre = {0.0f, -1.0f, 0.0f};
                    request.size = 10;
                } else {
                    request.size = 11;
                    request.minDist = 40;
                }
                request.shouldCleanRedundant = Range(0, 2) == 0;
                request.isDeadEndPresent = Range(0, 2) == 0;
            }
            request.buildMode = BuildMode::kSegment;
            request.buildValue = 0.4f;
            break;
        }
        case MazeKind::kSquare:
            layout.perfectMultiplier = 1.5f;
            // Drawn separately from deadEnds, so the request and the diagnostic record may
            // disagree.
            request.isDeadEndPresent = Range(0, 2) == 0;
            // In each case size and centreSize differ by an even number, so the open centre can
            // have equal whole margins: (9 - 3) / 2 = 3, (10 - 4) / 2 = 3 and (11 - 3) / 2 = 4.
            if (level == 11) {
                request.size = 9;
                request.centreSize = 3;
                request.minDist = 20;
            } else if (level == 16 || level == 21) {
                request.size = 10;
                request.centreSize = 4;
                request.minDist = 25;
            } else {
                request.size = 11;
                request.centreSize = 3;
                request.minDist = 30;
            }
            request.buildMode = BuildMode::kSegment;
            request.buildValue = 0.4f;
            break;
        case MazeKind::kPolar:
            request.layers = layers;
            request.anglesCnt = sectors;
            request.isDeadEndPresent = deadEnds;
            request.buildMode = BuildMode::kArcAndBlock;
            // For this mode the value is the wall thickness; exactly five rings halve it.
            request.buildValue = layers == 5 ? 0.4f : 0.8f;
            break;
        case MazeKind::kHandMade:
            break;
    }

    // 6. The diagnostic record: the catalogue's values, whatever the board generator was given.
    layout.angles = sectors;
    layout.layers = layers;
    layout.minPath = minPath;
    layout.isDeadEndPresent = deadEnds;
    return request;
}

std::vector<BuildCommand> RunGenerator(const GeneratorRequest& request) {
    // A fresh graph for each call, so nothing but the random sequence carries over from one maze
    // to the next.
    MazeGraph graph;
    switch (request.kind) {
        case MazeKind::kPolar:
            return graph.GenerateBasic(request.layers, request.anglesCnt, request.shouldCleanRedundant,
                                       request.minDist, request.isDeadEndPresent);
        case MazeKind::kSquare:
            return graph.GenerateSquare(request.size, request.centreSize, request.shouldCleanRedundant,
                                        request.minDist, request.isDeadEndPresent);
        case MazeKind::kTriangle:
            return graph.GenerateTriangle(request.size, request.shouldCleanRedundant, request.minDist,
                                          request.isDeadEndPresent);
        case MazeKind::kHexagon:
            return graph.GenerateHexa(request.size, request.shouldCleanRedundant, request.minDist,
                                      request.isDeadEndPresent);
        case MazeKind::kHandMade:
            break;
    }
    // Reached for kHandMade, which has no generator and so yields no commands.
    return {};
}

namespace {

// The layouts built ahead of time, with the global generator as each build left it.
struct PreparedLayout {
    int level = 0;
    int subLevel = 0;
    LevelLayout layout;
    engine::RandomGenerator after;
};
std::vector<PreparedLayout>& Prepared() {
    static std::vector<PreparedLayout> prepared;
    return prepared;
}

LevelLayout BuildLevelLayout(int level, int subLevel);

// The prepared layout of a maze, if one is held for the ball count that the level now gets.
const PreparedLayout* FindPrepared(int level, int subLevel) {
    const int32_t ballsCnt = std::min(kMaxBallsPerMaze, GetBallsCnt(level));
    for (const PreparedLayout& p : Prepared()) {
        // (The ball counts' settings can change between the two, in tools and tests.)
        if (p.level == level && p.subLevel == subLevel && p.layout.ballsCnt == ballsCnt) return &p;
    }
    return nullptr;
}

// Holds a built layout; one level's mazes at a time, so a layout of another level goes.
void Keep(PreparedLayout entry) {
    std::vector<PreparedLayout>& prepared = Prepared();
    std::erase_if(prepared, [&](const PreparedLayout& p) {
        return p.level != entry.level || p.subLevel == entry.subLevel;
    });
    prepared.push_back(std::move(entry));
}

// Builds a maze on this thread, leaving the global generator as it was.
PreparedLayout BuildAside(int level, int subLevel) {
    const engine::RandomGenerator before = engine::Random::Global();
    PreparedLayout entry{level, subLevel, BuildLevelLayout(level, subLevel), engine::Random::Global()};
    engine::Random::Global() = before;
    return entry;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kBuildsOnAThread = false;  // a web build without threads builds a maze a frame
#else
constexpr bool kBuildsOnAThread = true;
#endif

// The mazes of one level built on a worker thread. The worker draws from its own thread's global
// generator (engine::Random::Global is one a thread) and touches nothing of the game's; the game takes
// its layouts once it has finished.
class BackgroundBuild {
public:
    // At exit the worker is waited for; what it built goes with it.
    ~BackgroundBuild() {
        if (_worker.joinable()) _worker.join();
    }

    bool running() const { return _worker.joinable(); }
    int level() const { return _level; }
    bool finished() const { return _finished.load(std::memory_order_acquire); }

    void Start(int level, std::vector<int> subLevels) {
        Join();
        _level = level;
        _built.clear();
        _finished.store(false, std::memory_order_relaxed);
        _worker = std::thread([this, level, subLevels = std::move(subLevels)] {
            for (int subLevel : subLevels) _built.push_back(BuildAside(level, subLevel));
            _finished.store(true, std::memory_order_release);
        });
    }

    // Waits for the worker, if one runs, and holds what it built.
    void Join() {
        if (!_worker.joinable()) return;
        _worker.join();
        for (PreparedLayout& entry : _built) Keep(std::move(entry));
        _built.clear();
    }

private:
    std::thread _worker;
    int _level = 0;
    std::vector<PreparedLayout> _built;  // the worker's until it has finished
    std::atomic<bool> _finished{false};
};
BackgroundBuild& Background() {
    static BackgroundBuild build;
    return build;
}

}  // namespace

LevelLayout GenerateLevelLayout(int level, int subLevel) {
    level = std::max(level, 1);
    Background().Join();  // at once when it has finished, as it has before any level start
    if (const PreparedLayout* p = FindPrepared(level, subLevel)) {
        engine::Random::Global() = p->after;
        return p->layout;
    }
    // Kept as well: a restart of the level, or a level started again, finds it built.
    LevelLayout layout = BuildLevelLayout(level, subLevel);
    Keep({level, subLevel, layout, engine::Random::Global()});
    return layout;
}

void PrepareLevelLayout(int level, int subLevel) {
    level = std::max(level, 1);
    Background().Join();
    Keep(BuildAside(level, subLevel));
}

bool PrepareLevelStep(int level) {
    level = std::max(level, 1);
    BackgroundBuild& background = Background();
    if (background.running()) {
        if (!background.finished()) return true;
        background.Join();
    }
    std::vector<int> missing;
    for (int subLevel = 0; subLevel < kSubLevels; ++subLevel)
        if (!FindPrepared(level, subLevel)) missing.push_back(subLevel);
    if (missing.empty()) return false;
    if (kBuildsOnAThread) {
        background.Start(level, std::move(missing));
    } else {
        PrepareLevelLayout(level, missing.front());
    }
    return true;
}

void PrepareLevel(int level) {
    while (PrepareLevelStep(level)) Background().Join();
}

bool IsLevelPrepared(int level) {
    level = std::max(level, 1);
    Background().Join();
    for (int subLevel = 0; subLevel < kSubLevels; ++subLevel)
        if (!FindPrepared(level, subLevel)) return false;
    return true;
}

void ForgetPreparedLayouts() {
    Background().Join();
    Prepared().clear();
}

namespace {

LevelLayout BuildLevelLayout(int level, int subLevel) {
    LevelLayout layout;
    layout.ballsCentre = {0.0f, 0.0f, 0.0f};
    engine::Random::InitState(GetLevelSeed(level, subLevel));
    const int32_t ballsCnt = std::min(kMaxBallsPerMaze, GetBallsCnt(level));

    if (subLevel >= 0 && subLevel < kSubLevels) {
        if (IsHandMadeLevel(level)) {
            BuildHandMadeLevel(level, subLevel, layout.pieces);
        } else {
            layout.generator = ChooseGenerator(level, subLevel, layout);
            layout.commands = RunGenerator(layout.generator);
            ExecuteBuildCommands(layout.pieces, layout.commands, layout.generator.buildMode,
                                 layout.generator.buildValue);
        }
    }
    layout.ballsCnt = ballsCnt;
    return layout;
}

}  // namespace

// Level 8, sub-level 0 gives 6_3_14_False.
std::string FormatMazeInfo(int32_t angles, int32_t layers, int32_t minPath, bool isDeadEndPresent) {
    return std::to_string(angles) + "_" + std::to_string(layers) + "_" + std::to_string(minPath) + "_" +
           (isDeadEndPresent ? "True" : "False");
}

// Reports the record, not the request: level 11, sub-level 0 gives 6_4_19_False although its
// generator was asked for a distance of 20.
std::string GetInfo(const LevelLayout& layout) {
    return FormatMazeInfo(layout.angles, layout.layers, layout.minPath, layout.isDeadEndPresent);
}

}  // namespace spinfall
