#include "planner/HintPlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Scene.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "planner/RouteMap.h"

namespace spinfall {

namespace {
// When every ball is set aside, the autoplay stirs them with a slow full turn; a hint offers a
// quarter of it at a time, which a player can follow.
constexpr float kStirDegrees = 90.0f;
}  // namespace

void HintPlanner::Request() {
    if (_state == State::kIdle) _state = State::kWaiting;
}

void HintPlanner::EndLeg() {
    if (_state != State::kReady) return;
    _legOpen = false;
    _settling = 0;
    _state = State::kIdle;
}

std::optional<HintPlanner::Leg> HintPlanner::leg() const {
    if (_state != State::kReady) return std::nullopt;
    return _leg;
}

void HintPlanner::Reset() {
    _planTask = {};
    _mapTask = {};
    _budget.TakePaused();
    _legOpen = false;
    _hasPlan = false;
    if (_state != State::kIdle) _state = State::kWaiting;
}

bool HintPlanner::RunSlice(PlanTask<bool>& task) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bool done = task.Step(_budget);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    _longestSlice = std::max(_longestSlice, spent);
    if (sliceLog) sliceLog->push_back(spent);
    ++_slices;
    return done;
}

void HintPlanner::Update() {
    const float dt = time().deltaTime;
    if (gameSystem->GetGameState() != GameState::game) {
        Reset();
        _state = State::kIdle;
        return;
    }
    Maze& maze = *gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())];
    if (!maze.IsActive() || gameMgr->isInTransition()) {
        Reset();
        return;
    }

    // The maze's map is made in slices as soon as the maze is in play, before any hint is asked.
    const bool mapCurrent = _mapMaze == &maze && _mapLevel == gameMgr->levelMgr->GetLevel() && _map;
    if (!mapCurrent) {
        if (!_mapTask.valid()) {
            Reset();
            _mapTask = BuildMapTask(maze, _budget);
        }
        if (!RunSlice(_mapTask)) return;
        _mapTask = {};
    }

    // What the autoplay keeps count of as it plays: balls out, time without one, targets set aside.
    WatchExits(maze, dt);
    for (auto& entry : _setAside) entry.second -= dt;
    std::erase_if(_setAside, [](const auto& entry) { return entry.second <= 0; });
    _targetStall += dt;

    // A leg played out: wait, as the autoplay does, until its target has come to rest.
    if (_hasPlan && !_legOpen) {
        _settling += dt;
        const TargetNow target = WatchTarget(maze);
        if (target.inside && target.distance >= 0 && (_legNearest < 0 || target.distance < _legNearest))
            _legNearest = target.distance;
        if (Settled(target)) _hasPlan = false;
    }

    if (_state == State::kWaiting && !_hasPlan) {
        _planTask = PlanLeg(See(maze), _budget);
        _state = State::kPlanning;
    }
    if (_state != State::kPlanning || !RunSlice(_planTask)) return;

    const bool planned = _planTask.result();
    _planTask = {};
    if (planned) {
        _leg.toDegrees = _plannedRotation;
        _leg.degreesPerSecond = TurnRate(_leadRadius) * _legRateScale;
    } else if (_exploreLeft > 0) {
        // Every ball is set aside: stir them, a quarter turn at a time.
        _exploreLeft = 0;
        _leg.toDegrees = maze.currentRotation() + _exploreDirection * kStirDegrees;
        _leg.degreesPerSecond = TurnRate(_leadRadius);
        _plannedRotation = _leg.toDegrees;
        _hasPlan = true;
    } else {
        _state = State::kIdle;  // nothing the planner knows to do; the player may ask again
        return;
    }
    _legOpen = true;
    _state = State::kReady;
}

}  // namespace spinfall
