#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "planner/LegProbe.h"
#include "planner/PlanTask.h"

namespace spinfall {

class Ball;
class GameMgr;
class GameSystem;
class Maze;
class RouteMap;

// Plays the game by itself, through the same touch path as a player: a virtual finger circles the
// screen centre (samples injected into the engine's input), so the touch listener turns it into the
// maze's rotation. For demos in a window and for measuring real play headless.
//
// It reads the walls of the maze in play into a RouteMap (the maze's free space and every cell's
// route distance to the outside) and plays like a patient player who watches the last ball: it takes
// the ball farthest from the way out, searches the turns that would bring that ball out if it slid
// to rest after every few degrees (RouteMap::WayOut, turning back and forth as the maze needs), turns
// the first stretch of that way slowly, lets the balls come to rest and plans again from where they
// really are; a target that falls past the place the model gave it and flies away from the way out
// is caught by turning back a little (kBrakeUnits). Where a leg left its target where it was though
// the model had it move, the route map is told so (RouteMap::Hold) and plans around it. Before it
// turns a leg it plays it on the target alone in a LegProbe (real physics: the ball keeps its speed
// where the model stops it), and takes another leg when the probe has the target fly away
// (kProbeFlyUnits) or, once no ball has left for long, whenever another leaves a shorter way
// (kNoExitSeconds). The balls ahead of the target on its way go along. A ball left far behind
// early on takes over as the target (see kRetargetUnits), a few times at most until a ball leaves
// (kMaxSwitches). A ball that gains nothing for a while (wedged in the crowd, or the model is wrong
// about it) is set aside and the next farthest taken; when every ball is set aside, a slow full turn
// stirs them. Once no ball has left for a while, the rest of the crowd is watched as well, so that
// the target's turns leave no ball far behind (kCrowdSlackSteps). Where targets keep falling back
// and no ball leaves, longer and faster turns are weighed in the probe as well (kSweepSteps). Balls
// already out of the walls but still above the exit line are tipped off. On the finish screen it
// lifts the finger and presses the continue control.
//
// The figures beside the settings below were measured at the gravity of their time: four times 9.81
// until the scene's gravity became eight times (the outward pull was measured at both).
class Autoplay : public engine::Component {
public:
    // How fast the finger turns the maze: slow enough that gravity, not the spin, holds the balls
    // (the pull outward at radius r is w^2 r), within these bounds.
    static constexpr float kMinTurnDegreesPerSecond = 15.0f;
    static constexpr float kMaxTurnDegreesPerSecond = 180.0f;
    // The outward pull allowed, as a share of the scene's gravity. Measured on levels 1-60 (180
    // mazes, played in chunks of four and of three levels) and on 135 sample mazes: a share of 0.083
    // finished 170, 169 and 131 with medians of 42.3, 43.1 and 38.8 s; 0.11 finished 169, 170 and
    // 131 with 41.6, 41.5 and 39.4 s; 0.14 and 0.17 finished 168 and 165 of the 180. With gravity at
    // 8x, over twelve starting draws (2160 mazes), 0.11 finished 2157 and 0.13 2151; of levels 99-110,
    // 250 and 1000 (42 mazes), 0.09 finished 40, 0.11 41 and 0.13 42.
    static constexpr float kSpinPullShare = 0.11f;
    // The finger's distance from the centre, as a share of half the screen's height: the same circle
    // on every window shape, inside the narrowest phone screen (0.3 of the width of a 9:16 one).
    static constexpr float kFingerRadius = 0.3375f;
    // The finger stands on a grid of this share of half the screen's height: the touch listener then
    // sees the very same numbers on every window shape (each point and its sum with the centre is an
    // exact float up to 4096 pixels), so the demo plays the same game in every window and headless.
    static constexpr float kFingerGrid = 1.0f / 2048.0f;
    static constexpr float kMaxLegDegrees = 45.0f;  // the longest turn carried out before planning again
    // After a leg, the target is waited for until it reaches the place where the model says it comes
    // to rest (within kArrivedUnits of its route distance), leaves, or stops short of it (slower than
    // kStoppedSpeed after kMinSettleSeconds); at most kSettleSeconds. A crowd moves more slowly than
    // one ball: measured on 135 mazes, waiting on the mean speed of the crowd for at most 1 s
    // finished 115, this 121.
    static constexpr float kSettleSeconds = 2.0f;
    static constexpr float kMinSettleSeconds = 0.4f;
    static constexpr float kStoppedSpeed = 0.3f;  // units/s
    static constexpr float kArrivedUnits = 0.5f;
    // ...and moves slower than this (units/s): a ball in flight often flies on past that place.
    // Measured on levels 1-60 (180 mazes, in chunks of four levels): counting its arrival at any
    // speed finished 173, below 2 units/s 177 (median 40.2 s), below 5 177 (36.0 s); below 5, in
    // chunks of three and five, 177 and 174.
    static constexpr float kArrivedSpeed = 5.0f;
    // A target that flies away from the way out (faster than kArrivedSpeed, more than kBrakeUnits of
    // route farther than both where it began the leg and where the model has it rest, or than the
    // nearest it came since the turn ended) has fallen past the corner where the model stops it: the
    // maze is turned back kBrakeSteps turn steps, once per leg. Measured on levels 1-60 (180 mazes, in four
    // orders of play), 135 sample mazes and levels 99-110, 250 and 1000 (42 mazes): without it 177, 177, 174,
    // 177, 134 and 38 finished; with it 177, 177, 177, 176, 134 and 39 (level 49's third maze, left in every
    // order before, in three of the four). Braking 1 or 4 units past finished 176 of the 180 in chunks of
    // four. Turning back 3 steps finished 179, 177, 177, 178, 134 and 37 (level 42's first maze in three
    // orders, level 49's third in none); 4 and 6 steps 177 and 176 in chunks of four. Counting from
    // the nearest it came as well (a ball that climbs out of a pocket to a fork and rolls on up the
    // wrong branch is caught at the fork), with the sweeps below: see there.
    static constexpr float kBrakeUnits = 2.0f;
    static constexpr int kBrakeSteps = 2;
    static constexpr float kMaxLeadDegrees = 20.0f;   // target ahead of the maze's spin, at most
    static constexpr float kProgressUnits = 1.0f;     // route gain of the target that counts as headway...
    static constexpr float kStallSeconds = 8.0f;      // ...within this long, or it is set aside
    static constexpr float kSetAsideSeconds = 10.0f;  // for this long
    static constexpr float kExploreDegrees = 360.0f;  // the stirring turn
    // The farthest ball becomes the target when it is this much farther than the target (units)...
    static constexpr float kRetargetUnits = 10.0f;
    // ...while the target is still farther than this share of the other's route distance. Measured
    // on levels 1-60 (180 mazes): keeping the target until it is out finished 160, switching at any
    // share 167, this 170.
    static constexpr float kRetargetShare = 0.7f;
    // Switches of target to a ball left behind, at most, until a ball leaves the maze. Measured on
    // levels 1-60 (180 mazes, in four orders of play) and on levels 99-110, 250 and 1000 (42 mazes):
    // without a limit 174, 175, 173 and 174 finished, and 34, with no ball out in 7 of the 8 left;
    // with 2, 171, 176, 174 and 175, and 36, with balls out in every maze left (1 and 3: 169 and 172
    // of the 180 in one order).
    static constexpr int kMaxSwitches = 2;
    // Every leg the model plans is first played in the probe, from the maze's spin now, at the turn
    // rate and with the settling of the real leg. The legs tried instead turn up to kMaxLegDegrees
    // either way; each costs its turn steps and those of the model's way out (searched over at most
    // kProbeSearchStates states) from where the probe's ball ends, and the cheapest is turned.
    //   - A leg after which the probe has the target rest more than kProbeFlyUnits of route farther
    //     out than both where it starts and where the model has it rest is replaced.
    //   - When no ball has left the maze for kNoExitSeconds, every leg the probe finds dearer
    //     than the model's way is, until no ball has left for that long again; and so on by turns.
    // Measured on levels 1-60 (180 mazes, in six orders of play: chunks of 4, 3, 5, 2, 6 and 1
    // levels), 1073 of the 1080 finished; without the probe, planning after 30 s with balls that
    // carry their speed instead, 1063. Replacing only the legs where the target flies away, 5 units:
    // 1064 (2 units: 1061); only the stall's rule: 1066 (after 15 s: 1061); every leg the probe finds
    // dearer from the start, 164 and 173 of the 180 in chunks of four. One step either way: 3 or 8
    // units, 1072 and 1071; the stall after 22 or 40 s, 1057 and 1071. The probe's place of rest
    // was off the real one by 2.2 units on average, the model's by 4.2 (levels 41-44, 410 legs).
    static constexpr float kProbeFlyUnits = 5.0f;
    static constexpr int kProbeSearchStates = 200000;
    static constexpr float kNoExitSeconds = 30.0f;
    // Once no ball has left the maze for kNoExitSeconds, the other balls are watched too. Every
    // state's turn steps left (RouteMap::StepsOut) gives each ball's cost after a leg; where the leg
    // would leave the worst placed of the others more than kCrowdSlackSteps dearer than before
    // (counting the leg's own steps) and farther from the way out than the target, the leg of up to
    // kMaxLegDegrees either way that leaves it least is turned instead: balls that the turns for the
    // target would leave behind are brought along, and the crowd stays together on a long way.
    //   - Not while the target is much nearer the way out than that ball (its way less than
    //     1 / kCrowdLeadShare of the other's): the crowd's head then pours out first.
    //   - Where the two need the maze turned opposite ways and the model is wrong about one of them,
    //     the watch and the target turn the maze to and fro for good: once the watch meets the same
    //     pair of costs kCrowdRepeats times, it stands down until a ball leaves the maze.
    // Measured on levels 1-60 (180 mazes, in the six orders of the probe's figures) and on levels
    // 99-110, 250 and 1000 (42 mazes): without the watch 1071 and 39 finished, level 35's third maze
    // left in every order; with it 1077 and 40, that maze left in one order, and 179 of the 180 in
    // one process (174 without). Watching from the start: 1074 and 31; only after 30 s with no ball
    // out but without the two limits: 1071 and 36 (level 49's third maze had no ball out in every
    // order); with the lead limit alone 1078 and 35; standing down at the second or the fifth
    // repeat: 1068 and 40, 1076 and 37.
    static constexpr int kCrowdSlackSteps = 4;
    static constexpr int kCrowdLeadShare = 2;
    static constexpr int kCrowdRepeats = 3;
    // A target that ends a leg more than kProbeFlyUnits of route farther out than it began has
    // fallen back, mostly at a fork that the slow legs bring it to with the maze at the wrong angle:
    // it starts to fall as the maze passes one angle, and the fork sends it on only at another.
    // Once kSweepFallBacks targets have fallen back in a maze and no ball has left it for
    // kSweepAfterSeconds, every leg is also weighed against sweeps in the probe: turns of up to
    // kSweepSteps turn steps either way, at the usual rate and kSweepRateScale times faster, so that
    // the maze is already at the angle the fork needs when the ball gets there. The cheapest that
    // the probe finds cheaper than the planned leg is turned, at its rate.
    // Measured on levels 1-60 from twelve starting draws (--ball-seed 0 to 11, 2160 mazes, four
    // levels per process): without sweeps and without the catch counting from the nearest the target
    // came (see kBrakeUnits) 2134 finished, level 49's third maze left from 11 of the 12 draws; with
    // sweeps 2137 (left from 5); with the catch alone 2133 (from 12); with both 2139 (from 4), and
    // 178 of 180 in one process against 177; with both, but the catch counting from the nearest
    // only where sweeps are weighed, 2134 (from 7); sweeps of up to 6 steps, 2138; at twice the
    // rate instead of 2.5 times, 2136; after three fall-backs, 2135; after 25 s with no ball out,
    // 2139 again. Levels 99-110, 250 and 1000 (42 mazes): 39 finished
    // before, 38 with sweeps, 37 with both (level 105's second and third mazes ended with 492 and
    // 496 of their 500 out instead of 470 and 95, level 100's second and third, finished by the
    // others in 117 and 67 s, were left). Sweeps weighed on 90 mazes (levels 35, 42, 45, 49 and 55
    // as first levels, six draws) with a margin: none 81, 3 steps cheaper 81, 6 steps 78 (without
    // sweeps 78).
    static constexpr int kSweepSteps = 9;
    static constexpr float kSweepRateScale = 2.5f;
    static constexpr int kSweepFallBacks = 2;
    static constexpr float kSweepAfterSeconds = 15.0f;
    static constexpr float kContinueDelaySeconds = 0.8f;

    // Set with the scene.
    GameSystem* gameSystem = nullptr;
    GameMgr* gameMgr = nullptr;

    Autoplay();
    ~Autoplay() override;

protected:
    void Update() override;

protected:
    // The spin (degrees) to turn toward now.
    float DesiredRotation(const Maze& maze, float dt);
    // Where the balls of the maze in play are and how they move, in the maze's frame, and the maze's
    // spin: what a plan is made from (a plan made in slices sees the crowd as it was when it began).
    struct BallView {
        const Ball* ball = nullptr;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
    };
    struct CrowdView {
        float rotation = 0;  // degrees
        std::vector<BallView> balls;
    };
    CrowdView See(const Maze& maze) const;
    // Plans the next leg from where the balls are; false when there is nothing to plan for.
    bool Plan(const Maze& maze);
    // The same from a view of the crowd, in slices of the budget.
    PlanTask<bool> PlanLeg(CrowdView crowd, PlanBudget& budget);
    // The target as it is this frame: still in the maze, its route distance (-1 off the map's free
    // cells) and its speed.
    struct TargetNow {
        bool inside = false;
        float distance = -1;
        float speed = 0;
    };
    TargetNow WatchTarget(const Maze& maze) const;
    // Whether the leg just turned has played out (see kSettleSeconds).
    bool Settled(const TargetNow& target) const;
    // Whether the target of the leg just turned flies away from the way out (see kBrakeUnits).
    bool FliesAway(const TargetNow& target) const;
    // Counts the time since a ball last left the maze in play, and turns the probe's rule over when
    // none has for kNoExitSeconds.
    void WatchExits(const Maze& maze, float dt);
    void BuildMap(const Maze& maze);
    // The same in slices of the budget: the map and the probe of the maze, and a clean slate.
    PlanTask<bool> BuildMapTask(const Maze& maze, PlanBudget& budget);
    // The finger's turn rate for a target this far from the centre (degrees/s, see kSpinPullShare).
    float TurnRate(float radius) const;
    // Plays the model's leg on the target in the probe and, where it goes wrong (see kProbeFlyUnits),
    // takes the leg after which the way left is shortest; true when it took another. modelCost: the
    // turn steps of the model's way out; start: the target's route distance now; expect: where the
    // model has it rest after the leg (-1 out). direction and steps are the model's leg on entry and
    // the one chosen on return.
    PlanTask<bool> ProbeLeg(const CrowdView& crowd, const BallView& ball, float from, float radius,
                            int modelCost, float start, float expect, int8_t& direction, int& steps,
                            PlanBudget& budget);
    // Replaces the leg (direction, steps) by a sweep that the probe finds cheaper (see kSweepSteps);
    // true when it did, with _legRateScale set to the sweep's.
    PlanTask<bool> SweepLeg(const CrowdView& crowd, const BallView& ball, float from, float radius,
                            int8_t& direction, int& steps, PlanBudget& budget);
    // A leg from the maze's spin now, turned at the rate for a target this far from the centre and
    // settled as the real leg is.
    LegProbe::Leg ProbeLegAt(const CrowdView& crowd, float radius) const;
    // The leg (direction, steps) from `from` played in the probe: its turn steps and those of the
    // model's way out from where the ball ends (more, and the route left, where the model knows
    // none); nullopt off the map. rest: the route distance where it ends, -1 out.
    PlanTask<std::optional<int>> ProbeCost(const BallView& start, LegProbe::Leg leg, float from,
                                           int8_t direction, int steps, float& rest, PlanBudget& budget);
    // Replaces the leg (direction, steps) where it would leave the other balls far worse off (see
    // kCrowdSlackSteps); true when it did. wayCost: the turn steps of the target's way out.
    PlanTask<bool> GuardCrowd(const CrowdView& crowd, float from, int wayCost, int8_t& direction, int& steps,
                              PlanBudget& budget);
    // Moves the virtual finger so that the touch listener asks for this change of target spin.
    void Sweep(float degrees);
    void LiftFinger();
    // Where the finger stands now, in pixels: on the grid, kFingerRadius out at _fingerAngle.
    glm::vec2 FingerPoint(glm::vec2 screen) const;

    PlanBudget _unlimited;  // the autoplay's own plans are made at once
    std::unique_ptr<RouteMap> _map;
    std::unique_ptr<LegProbe> _probe;
    const Maze* _mapMaze = nullptr;
    int32_t _mapLevel = -1;
    float _finishWait = 0;
    bool _fingerDown = false;
    bool _waitForLift = false;
    static constexpr float kFingerStartAngle = 1.5707964f;  // where every touch of a level begins
    float _fingerAngle = kFingerStartAngle;                 // radians from straight up toward the right
    const Ball* _target = nullptr;
    int _switches = 0;         // switches to a ball left behind since a ball last left
    int _insideAtSwitch = -1;  // balls inside at the last switch
    float _targetBest = 0;     // least route distance the target has reached
    float _targetStall = 0;    // seconds since it last gained
    std::vector<std::pair<const Ball*, float>> _setAside;  // ball, seconds left
    const Ball* _legBall = nullptr;                        // the target of the last leg and the way it turned
    int8_t _legDirection = 0;
    int _legStartCell = -1;  // where the last leg's target rested when it began, and how far out
    float _legStartDistance = 0;
    float _legRateScale = 1;  // the leg's turn rate, as a multiple of TurnRate's
    float _legNearest = -1;   // least route distance of the leg's target since its turn ended
    int _fallBacks = 0;       // targets fallen back in the maze in play (see kSweepFallBacks)
    float _legFrom = 0;       // the spin it began at, and its steps
    int _legSteps = 0;
    float _exploreLeft = 0;  // degrees of the stirring turn still to go
    float _exploreDirection = 1;
    float _lastRotation = 0;
    float _leadRadius = 0;   // the target's distance from the maze centre
    float _gravity = 9.81f;  // the scene's, units/s^2, read with the map
    float _plannedRotation = 0;
    float _settling = 0;
    bool _braked = false;        // the leg in play has been turned back once
    float _expectDistance = -1;  // route distance at which the model has the target rest; -1: out
    bool _hasPlan = false;
    bool _probeEveryLeg = false;  // every leg the probe finds dearer is replaced (see kNoExitSeconds)
    float _sinceExit = 0;   // seconds since a ball last left the maze in play, or the probe's rule changed
    size_t _ballsSeen = 0;  // balls in the maze in play at the last frame
    float _noExitFor = 0;   // seconds since a ball last left the maze in play
    // The watch's legs since a ball last left, as (the target's steps, the other's), and whether it
    // stands down (see kCrowdRepeats).
    std::vector<std::pair<int, int>> _crowdSeen;
    bool _crowdStoodDown = false;
};

}  // namespace spinfall
