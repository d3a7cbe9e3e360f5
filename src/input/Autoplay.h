#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace spinfall {

class GameMgr;
class GameSystem;
class Maze;
class RouteMap;

// Plays the game by itself, through the same touch path as a player: a virtual finger circles the
// screen centre (samples injected into the engine's input), so the touch listener turns it into the
// maze's rotation. For demos in a window and for measuring real play headless.
//
// Each frame it reads the walls of the maze in play (a RouteMap: the maze's free space and every
// cell's route distance to the outside), finds the balls farthest from the exit, and turns the maze
// so that gravity points along their way out. A ring corridor thus becomes a conveyor: the maze keeps
// turning while the balls slide along the ring toward its gap. When the farthest balls make no
// progress for a while (pinned by friction, caught in a pocket), it explores with a slow full turn. On the
// finish screen it lifts the finger and presses the continue control.
class Autoplay : public engine::Component {
public:
    // How fast the finger turns the maze: slow enough that gravity, not the spin, holds the leading
    // balls (the pull outward at radius r is w^2 r), within these bounds.
    static constexpr float kMinTurnDegreesPerSecond = 30.0f;
    static constexpr float kMaxTurnDegreesPerSecond = 360.0f;
    static constexpr float kSpinPullShare = 0.5f;  // outward pull allowed, as a share of gravity
    static constexpr float kFingerRadiusShare = 0.3f;  // finger's distance from the centre, of the short side
    static constexpr float kPlanStepDegrees = 10.0f;   // turns tried in steps of this much...
    static constexpr float kPlanReachDegrees = 360.0f;  // ...up to this far each way
    static constexpr float kTurnCost = 0.005f;          // route units a ball must gain per degree turned
    static constexpr float kDetourCost = 2.0f;          // weight of what a turn loses on the way
    static constexpr float kLegDegrees = 45.0f;   // the turn carried out before planning again
    static constexpr float kRestSpeed = 1.0f;     // units/s: mean ball speed of a crowd at rest
    static constexpr float kSettleSeconds = 1.0f;  // waiting for rest at most this long
    static constexpr float kMaxLeadDegrees = 20.0f;     // target ahead of the maze's spin, at most
    static constexpr float kStallSeconds = 6.0f;        // no progress for this long: explore
    static constexpr float kProgressUnits = 0.3f;       // mean route gain per ball that counts as progress
    static constexpr float kExploreDegrees = 360.0f;    // then turn this far one way...
    static constexpr float kExploreGiveUp = 1.05f;      // ...unless the balls lose this share of route
    static constexpr float kContinueDelaySeconds = 0.8f;

    // Set with the scene.
    GameSystem* gameSystem = nullptr;
    GameMgr* gameMgr = nullptr;

    Autoplay();
    ~Autoplay() override;

protected:
    void Update() override;

private:
    // The spin (degrees) to turn toward: the end of the turn that, with the balls sliding to rest
    // as the maze turns, brings them farthest along their way out (replanned twice a second).
    float DesiredRotation(const Maze& maze);
    void BuildMap(const Maze& maze);
    // Moves the virtual finger so that the touch listener asks for this change of target spin.
    void Sweep(float degrees);
    void LiftFinger();
    // Total route of the maze's balls to the outside (sealed balls left out).
    float RemainingRoute(const Maze& maze) const;

    std::unique_ptr<RouteMap> _map;
    const Maze* _mapMaze = nullptr;
    int32_t _mapLevel = -1;
    float _finishWait = 0;
    bool _fingerDown = false;
    bool _waitForLift = false;
    float _fingerAngle = 1.5707964f;  // radians from straight up toward the right
    float _bestDistance = 0;  // least total route of the balls to the outside so far
    float _sinceProgress = 0;
    float _exploreLeft = 0;  // degrees of the exploring turn still to go
    float _exploreDirection = 1;
    float _exploreStart = 0;  // remaining route when the exploring turn began
    float _lastRotation = 0;
    float _leadRadius = 0;  // mean distance of the balls from the maze centre
    float _plannedRotation = 0;
    float _settling = 0;
    bool _hasPlan = false;
};

}  // namespace spinfall
