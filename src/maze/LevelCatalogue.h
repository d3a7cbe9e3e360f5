#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "maze/WallBuilders.h"

// The game's content: what walls one maze gets for a level and sub-level, and with which balls.
//
// Levels 1 to 7 and 10 are hand-made from rings with gaps, arcs and radial blocks. Levels 8, 9 and
// every level from 11 on are generated: a rule picks one of four board shapes and its parameters,
// partly by seeded random draws, and the generator's build commands are turned into wall pieces.
// There is no last level. The global generator (engine::Random) is reseeded from the level and
// sub-level before every maze, so a maze is the same every time it is built.
//
// Everything here is pure apart from that generator: the Maze component calls GenerateLevelLayout,
// copies the ball settings into its own fields and takes one wall piece from its pool per entry of
// `pieces`, in order. The balls are laid out right after, drawing from the same random sequence, so
// GenerateLevelLayout leaves the generator exactly where the last draw of the maze build left it.
namespace spinfall {

// Ball count per level: minBallsCnt + ballMult * ((level - 1) / 5) * 5, i.e. 20 more balls for every
// block of five levels. A maze holds at most kMaxBallsPerMaze of them.
inline constexpr int32_t kMinBallsCnt = 100;
inline constexpr int32_t kBallMult = 4;
inline constexpr int32_t kMaxBallsPerMaze = 500;

enum class MazeKind { kHandMade, kPolar, kSquare, kTriangle, kHexagon };

// What the catalogue asks of a maze generator: the generator, its arguments exactly as passed, and
// how its commands are built. Fields that the kind does not use stay 0 / false.
struct GeneratorRequest {
    MazeKind kind = MazeKind::kHandMade;
    int32_t layers = 0;      // polar: rings
    int32_t anglesCnt = 0;   // polar: sectors
    int32_t size = 0;        // square, triangle, hexagon: board size
    int32_t centreSize = 0;  // square: side of the open centre
    bool shouldCleanRedundant = false;
    int32_t minDist = 0;  // how far along the path the centre must lie from the outside, in cells
    bool isDeadEndPresent = false;
    BuildMode buildMode = BuildMode::kNone;
    float buildValue = 0.0f;  // wall thickness (arc-and-block) or extra segment length (segment)
};

// One maze of a level: its ball settings, the diagnostic record of its generator parameters, and its
// walls in building order.
struct LevelLayout {
    int32_t ballsCnt = 0;            // balls the maze starts with, at most kMaxBallsPerMaze
    float perfectMultiplier = 1.0f;  // scales the time allowed for a perfect finish
    float ballsScale = 1.0f;         // scales the spacing of the ball grid
    glm::vec3 ballsCentre{0.0f};     // centre of the ball grid, maze coordinates
    // Diagnostic record (0, 0, 0, false for hand-made levels): sectors, rings, minimum path, dead ends.
    int32_t angles = 0;
    int32_t layers = 0;
    int32_t minPath = 0;
    bool isDeadEndPresent = false;
    GeneratorRequest generator;          // kind kHandMade for hand-made levels
    std::vector<BuildCommand> commands;  // the generator's list; empty for hand-made levels
    std::vector<WallPiece> pieces;
};

// 100 + 20 * ((level - 1) / 5), uncapped (the score per ball uses the uncapped value). Levels below 1
// count as level 1 (100 balls); the result is computed in 64 bits and clamped to INT32_MAX, which
// only the last few hundred million levels reach.
int32_t GetBallsCnt(int level);

// The seed of a maze: level * 3 + subLevel, plus 1000 for level 11 sub-level 2, level 12 sub-level 1
// and every sub-level of level 21. The sum is formed in 64 bits and wrapped to 32 bits (two's
// complement), which changes nothing below level 715 827 882 and keeps the arithmetic defined above.
int32_t GetLevelSeed(int level, int subLevel);

// Levels 1 to 7 and 10.
bool IsHandMadeLevel(int level);

// The kind and parameters of a generated level (8, 9, 11 and on), with every draw that the catalogue
// makes before the generator runs, in order: the polar parameters (layers before sectors), the extra
// dead-end draw, the cleaning draw, the kind's own draws. Draws from the global generator, which the
// caller has seeded with GetLevelSeed. Fills the layout's ball settings and diagnostic record.
GeneratorRequest ChooseGenerator(int level, int subLevel, LevelLayout& layout);

// Runs the board generator of a request (kind other than kHandMade) on a fresh MazeGraph and returns
// its build commands; the generator draws from the global sequence.
std::vector<BuildCommand> RunGenerator(const GeneratorRequest& request);

// Seeds the global generator and builds one maze. Levels below 1 are treated as level 1. Sub-levels
// outside 0 to 2 get no walls and no draws after the seed, but their ball count is set. A layout
// prepared ahead of time (below) is handed out at once, leaving the global generator where building
// it would have; one built here is kept in the same way, so the next start of the level (a restart)
// finds it. A build of the level still running on the worker thread is waited for.
LevelLayout GenerateLevelLayout(int level, int subLevel);

// Builds the layout of one maze now, on this thread, so that GenerateLevelLayout hands it out at once.
// What GenerateLevelLayout gives, and where it leaves the global generator, is the same either way;
// the global generator itself is left as it was. The layouts held are one level's: preparing a maze
// of another level lets them go.
void PrepareLevelLayout(int level, int subLevel);

// Prepares a level's three mazes without holding up a frame: called once a frame, it starts building
// the ones not held yet on a worker thread (a hexagon maze takes up to about 2.5 ms, more than a
// frame should spend on it), then takes them once the worker has finished. Returns true while there
// is still work, false, doing nothing, once all three are held. A web build without threads builds one
// maze a call instead. Used before every level start: the finish card, a level chosen in the
// settings.
bool PrepareLevelStep(int level);
// Prepares the level's three mazes now, on this thread (the start-up gate, before the first frame).
void PrepareLevel(int level);
// Whether GenerateLevelLayout would hand out all three mazes of the level without building any.
bool IsLevelPrepared(int level);
// Lets every held layout go (benchmarks and tests start from nothing this way).
void ForgetPreparedLayouts();

// "angles_layers_minPath_True|False", e.g. 6_4_19_False; every hand-made maze gives 0_0_0_False.
std::string GetInfo(const LevelLayout& layout);
std::string FormatMazeInfo(int32_t angles, int32_t layers, int32_t minPath, bool isDeadEndPresent);

}  // namespace spinfall
