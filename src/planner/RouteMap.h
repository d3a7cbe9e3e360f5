#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "maze/WallBuilders.h"
#include "planner/PlanTask.h"

namespace spinfall {

// The free space of one maze as a grid in the maze's own frame (the frame of its wall pieces), with
// every free cell's route distance to the outside. The autoplay reads it to know which way a ball has
// to go. Cells whose centre a ball of the given radius cannot occupy count as wall; cells that no
// route joins to the outside (sealed cells) have no distance.
class RouteMap {
public:
    static constexpr float kCell = 0.2f;  // units

    // clearance: how far from a wall a ball's centre stays (a little less than its radius, so that a
    // corridor that a ball just fits through stays open).
    RouteMap(const std::vector<WallPiece>& walls, float clearance);
    // The same map made in slices of the budget (see PlanTask).
    static PlanTask<std::unique_ptr<RouteMap>> Make(std::vector<WallPiece> walls, float clearance,
                                                    PlanBudget& budget);

    // Route distance (units) from p to the outside; nothing for a wall or sealed cell. A point off the
    // grid is outside (distance 0).
    std::optional<float> Distance(glm::vec2 p) const;
    // Where a ball resting at cell `from` comes to rest when gravity (in the maze's frame) points
    // along `down`: it slides to ever lower free cells (steepest descent, walls and corners
    // respected) until none is lower. A slowly turned maze moves its balls this way. -1 when the
    // ball left the maze on the way (reached the outside).
    int Drop(int from, glm::vec2 down) const;
    // The least drop per unit moved that moves a ball (the sine of the least tilt). Balls packed
    // against a wall cannot roll, as touching neighbours rub against each other, and friction holds
    // them until the wall is tilted some 20 degrees: a tilt of one turn step (10 degrees) moves the
    // crowd no further. Measured with the autoplay on 135 mazes: any drop (a threshold of 0.001 or
    // 0.17) finished 111, 0.28 to 0.34 finished 119, 0.4 and more (30 degrees) 101.
    static constexpr float kMinSlope = 0.3f;
    // The shortest way out for a ball resting at `from` while the maze stands at `spinDegrees`: the
    // turns, in steps of kTurnStep degrees (+1 counter-clockwise, -1 clockwise), after each of which
    // the ball drops to rest (see Drop) until it drops out of the maze. A search over (resting cell,
    // maze angle), so it finds ways that need the maze turned back and forth. When no way out is
    // found within maxStates states, the way to the resting place nearest the outside, or nothing
    // when none is nearer than where the ball rests now.
    static constexpr float kTurnStep = 10.0f;  // degrees
    // A real ball is rarely where the model puts it: the crowd spreads it over a ball's width or so,
    // and a ball on a ridge (the top of a round wall, the tip of a wall) may roll off either side.
    // So, when no way without nudges is found and `nudges` allows it, the search also lets the ball
    // drop from a free cell kNudgeCells beside its resting cell, at a cost of kNudgeCost turn steps:
    // the way found is the cheapest, and following it without the nudges may not bring the ball out.
    // Measured on levels 1-60 (180 mazes): 157 finished without nudges, 160 with them.
    static constexpr int kNudgeCells = 2;
    static constexpr int kNudgeCost = 4;
    // firstStep (+1 or -1) keeps the ways that begin by turning that way. leadsOut, when given, tells
    // a way out from a way that only comes nearer.
    std::optional<std::vector<int8_t>> WayOut(int from, float spinDegrees, int firstStep = 0,
                                              int maxStates = 2000000, bool nudges = true,
                                              bool* leadsOut = nullptr) const;
    // The same search in slices of the budget (see PlanTask).
    PlanTask<std::optional<std::vector<int8_t>>> WayOutTask(int from, float spinDegrees, PlanBudget& budget,
                                                            int firstStep = 0, int maxStates = 2000000,
                                                            bool nudges = true,
                                                            bool* leadsOut = nullptr) const;
    // Tells the map that a ball resting at `cell` stayed there, in play, when the maze was turned to
    // `spinDegrees`: from then on the search and Follow keep balls near that cell at that angle where
    // they are. The latest kMaxHeld such facts are kept. The autoplay tells it of every leg that left
    // its target where it was: measured on levels 1-60 (180 mazes, two orders of play), 135 sample
    // mazes and levels 99-110, 250 and 1000, that finished 170, 170, 133 and 35 mazes against 169,
    // 170, 131 and 34.
    void Hold(int cell, float spinDegrees);
    static constexpr size_t kMaxHeld = 32;
    static constexpr int kHeldCells = 2;  // how near: cells each way
    // Where a ball resting at `from` with the maze at `spinDegrees` rests after these turn steps
    // (each kTurnStep degrees, dropping to rest after every one); -1 once it dropped out.
    int Follow(int from, float spinDegrees, const std::vector<int8_t>& steps) const;
    // Turn steps left for a ball resting at `cell` with the maze at `spinDegrees`: the length of the
    // shortest way out without nudges or held places, for every state at once (built on first use).
    // Nothing when the model knows no such way; 0 once the ball has dropped out.
    std::optional<int> StepsOut(int cell, float spinDegrees) const;
    // Builds what StepsOut reads, in slices of the budget, unless it is built already.
    PlanTask<bool> PrepareStepsOut(PlanBudget& budget) const;
    // Takes the large buffers of another map (its search's bookkeeping and its steps-out map, whose
    // contents this map does not use), so that their memory is used again rather than freed and
    // taken anew.
    void TakeBuffersOf(RouteMap& other);
    // The free reached cell for a ball at p (its own, or the nearest one when it is pressed into a
    // wall); -1 when there is none or p is off the grid.
    int FreeCellNear(glm::vec2 p) const;
    // Route distance of a cell, units (0 outside).
    float CellDistance(int cell) const {
        return static_cast<float>(_distance[static_cast<size_t>(cell)]) * kCell / kStraight;
    }

    // The centre of a cell, in the maze's frame.
    glm::vec2 CentreOf(int index) const;

    int width() const { return _width; }
    int height() const { return _height; }

private:
    RouteMap() = default;
    PlanTask<bool> Build(const std::vector<WallPiece>& walls, float clearance, PlanBudget& budget);
    static constexpr int32_t kUnreached = INT32_MAX;
    static constexpr int32_t kStraight = 10;
    int Index(int x, int y) const { return y * _width + x; }
    // The cell of p, or -1 off the grid.
    int CellOf(glm::vec2 p) const;
    // WayOut's search over (resting cell, maze angle), with or without nudges.
    PlanTask<std::optional<std::vector<int8_t>>> Search(int from, float spinDegrees, int firstStep,
                                                        int maxStates, bool nudge, bool& leadsOut,
                                                        PlanBudget& budget) const;
    static constexpr int kAngles = static_cast<int>(360.0f / kTurnStep);  // turn steps in a full turn
    static int AngleOf(float spinDegrees);  // the turn step index of a spin, 0 to kAngles - 1
    bool IsHeld(int cell, int angle) const;
    std::vector<std::pair<int, int>> _held;  // (cell, angle) where a ball stayed in play
    // One move of a ball resting at `c` toward the steepest way down; c itself at rest.
    int DownStep(int c, glm::vec2 down) const;
    PlanTask<bool> BuildStepsOut(std::vector<int16_t>& stepsOut, PlanBudget& budget) const;
    mutable PlanBudget _unlimited;
    mutable std::vector<int16_t> _stepsOut;  // per (cell, angle) at rest there; -1 no way, -2 not at rest
    // BuildStepsOut's working lists, kept for the next map (see TakeBuffersOf).
    struct StepsOutScratch {
        std::vector<int16_t> stepsOut;
        std::vector<int> rests, ring, first, from, fill;
        std::vector<std::pair<int, int>> links;
    };
    mutable StepsOutScratch _scratch;
    // Whether the straight line of cells between two cells crosses no wall cell.
    bool OpenBetween(int a, int b) const;

    glm::vec2 _origin{0.0f};  // lower-left corner of the grid
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _wall;
    std::vector<int32_t> _distance;  // in tenths of a cell: 10 straight, 14 diagonal
    // WayOut's bookkeeping, kept between searches: the step that reached each (cell, angle) state,
    // its cost and the search that wrote it.
    mutable std::vector<int32_t> _cameFrom;
    mutable std::vector<int32_t> _costOf;
    mutable std::vector<uint16_t> _searchOf;
    mutable uint16_t _search = 0;
    mutable std::vector<std::vector<int>> _open;  // the search's open states, one list per cost
};

}  // namespace spinfall
