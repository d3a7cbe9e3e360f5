#include "input/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "input/RouteMap.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "ui/Buttons.h"

namespace spinfall {

namespace {

constexpr int64_t kFingerId = 7001;
constexpr float kBallClearance = 0.8f;  // share of a ball's radius kept clear of the walls on the map

}  // namespace

Autoplay::Autoplay() = default;
Autoplay::~Autoplay() = default;

void Autoplay::Update() {
    const float dt = time().deltaTime;
    engine::Input* input = scene().Service<engine::Input>();
    if (!input || input->screenHeight() <= 0) return;

    if (gameSystem->GetGameState() == GameState::finish) {
        LiftFinger();
        _finishWait += dt;
        engine::GameObject* button = gameMgr->continueButton;
        if (_finishWait >= kContinueDelaySeconds && button && button->activeInHierarchy())
            if (auto* finish = button->GetComponent<FinishButton>()) finish->HandleClick();
        return;
    }
    _finishWait = 0;

    // A new touch only counts once every finger was lifted on the start screen.
    if (_waitForLift) {
        if (input->touchCount() > 0) return;
        _waitForLift = false;
    }

    Maze& maze = *gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())];
    if (!maze.IsActive() || gameMgr->isInTransition()) return;
    if (_mapMaze != &maze || _mapLevel != gameMgr->levelMgr->GetLevel() || !_map) BuildMap(maze);

    float change = _exploreLeft > 0 ? 0.0f : DesiredRotation(maze) - maze.targetRotation();
    const float gravity = 9.81f;
    float rate = std::sqrt(kSpinPullShare * gravity / std::max(_leadRadius, 0.5f)) * engine::kRad2Deg;
    rate = std::clamp(rate, kMinTurnDegreesPerSecond, kMaxTurnDegreesPerSecond);
    if (_exploreLeft > 0) {
        // No plan gains anything: keep turning one way, as a player would, and see what falls.
        change = _exploreDirection * std::min(_exploreLeft, kMaxLeadDegrees);
        _exploreLeft -= std::abs(maze.currentRotation() - _lastRotation);
        // Give up the exploring turn as soon as it carries the balls back.
        if (RemainingRoute(maze) > _exploreStart * kExploreGiveUp) _exploreLeft = 0;
        if (_exploreLeft <= 0) _hasPlan = false;
    }
    _lastRotation = maze.currentRotation();
    const float step = rate * dt;
    // Ask for no more than the maze can follow, so the turn keeps the planned direction.
    const float lead = maze.targetRotation() - maze.currentRotation();
    if (std::abs(lead) > kMaxLeadDegrees && (lead > 0) == (change > 0)) change = 0;
    Sweep(std::clamp(change, -step, step));
}

void Autoplay::BuildMap(const Maze& maze) {
    float radius = 0.3f;
    if (!maze.ballsList.empty()) radius = 0.5f * maze.ballsList.front()->transform().lossyScale().x;
    _map = std::make_unique<RouteMap>(maze.PlacedWalls(), kBallClearance * radius);
    _mapMaze = &maze;
    _mapLevel = gameMgr->levelMgr->GetLevel();
    _bestDistance = 1e9f;
    _sinceProgress = 0;
    _exploreLeft = 0;
    _hasPlan = false;
}

float Autoplay::DesiredRotation(const Maze& maze) {
    _sinceProgress += time().deltaTime;
    // Turn one leg of the plan, then let the balls come to rest before planning again: the plan
    // assumes balls that slide to rest as the maze turns.
    if (_hasPlan) {
        const bool reached = std::abs(_plannedRotation - maze.currentRotation()) < 1.0f;
        if (!reached) {
            _settling = 0;
            return _plannedRotation;
        }
        _settling += time().deltaTime;
        float speed = 0;
        for (const Ball* ball : maze.ballsList) speed += glm::length(ball->body()->velocity());
        if (!maze.ballsList.empty()) speed /= static_cast<float>(maze.ballsList.size());
        if (speed > kRestSpeed && _settling < kSettleSeconds) return _plannedRotation;
    }

    // Every ball's cell and route distance, in the maze's own frame.
    std::vector<int> cells;
    std::vector<float> distances;
    cells.reserve(maze.ballsList.size());
    float farthest = 0;
    float radii = 0;
    for (const Ball* ball : maze.ballsList) {
        const glm::vec2 p(maze.ToMazeFrame(ball->SimulatedPosition()));
        const int cell = _map->FreeCellNear(p);
        if (cell < 0 || _map->CellDistance(cell) <= 0) continue;  // sealed in, or already out
        cells.push_back(cell);
        distances.push_back(_map->CellDistance(cell));
        farthest = std::max(farthest, distances.back());
        radii += glm::length(p);
    }
    if (cells.empty()) return maze.targetRotation();
    _leadRadius = radii / static_cast<float>(cells.size());
    float remaining = 0;
    for (const float d : distances) remaining += d;
    if (remaining < _bestDistance - kProgressUnits * static_cast<float>(cells.size())) {
        _bestDistance = remaining;
        _sinceProgress = 0;
    }

    // Try turning each way in small steps, letting every ball slide to rest after each step, and
    // score each end angle by the route the balls gain, the farther ones counting more.
    const float from = maze.currentRotation();
    float bestScore = 0;
    float bestTurn = 0;
    auto score = [&](const std::vector<int>& at) {
        float sum = 0;
        for (size_t i = 0; i < at.size(); ++i) {
            const float gain = distances[i] - (at[i] < 0 ? 0.0f : _map->CellDistance(at[i]));
            sum += (0.5f + 0.5f * distances[i] / farthest) * gain;
        }
        return sum;
    };
    for (const float direction : {1.0f, -1.0f}) {
        std::vector<int> at = cells;
        float worst = 0;  // the most the balls lose on the way, below where they started
        for (int k = 1; k * kPlanStepDegrees <= kPlanReachDegrees; ++k) {
            const float turn = direction * kPlanStepDegrees * static_cast<float>(k);
            const float spin = (from + turn) * engine::kDeg2Rad;
            const glm::vec2 down(-std::sin(spin), -std::cos(spin));  // world down in the maze's frame
            for (int& c : at)
                if (c >= 0) c = _map->Drop(c, down);
            // A longer turn must gain more to be worth it, and a turn that first carries the balls
            // back must gain much more: real balls rarely follow such a detour as planned.
            const float gained = score(at);
            worst = std::min(worst, gained);
            const float value =
                gained + kDetourCost * worst - kTurnCost * std::abs(turn) * static_cast<float>(at.size());
            if (value > bestScore) {
                bestScore = value;
                bestTurn = turn;
            }
        }
    }

    if (bestScore <= 0 || _sinceProgress > kStallSeconds) {
        // Nothing to gain by a planned turn: explore with a slow full turn, the other way each time.
        _exploreLeft = kExploreDegrees;
        _exploreDirection = -_exploreDirection;
        _exploreStart = remaining;
        _sinceProgress = 0;
        _bestDistance = remaining;
        _hasPlan = false;
        return maze.targetRotation();
    }
    _plannedRotation = from + std::clamp(bestTurn, -kLegDegrees, kLegDegrees);
    _hasPlan = true;
    return _plannedRotation;
}

float Autoplay::RemainingRoute(const Maze& maze) const {
    float total = 0;
    for (const Ball* ball : maze.ballsList) {
        const int cell = _map->FreeCellNear(glm::vec2(maze.ToMazeFrame(ball->SimulatedPosition())));
        if (cell >= 0) total += _map->CellDistance(cell);
    }
    return total;
}

void Autoplay::Sweep(float degrees) {
    engine::Input* input = scene().Service<engine::Input>();
    const glm::vec2 screen(static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight()));
    const float r = kFingerRadiusShare * std::min(screen.x, screen.y);
    // The touch listener gives delta = swept angle x (r / (height / 2) x 3 + 1), and one unit of
    // delta turns the target a quarter turn; a counter-clockwise sweep has a positive delta.
    const float gain = r / (screen.y * 0.5f) * 3.0f + 1.0f;
    _fingerAngle -= degrees / 90.0f / gain;
    _fingerAngle = std::remainder(_fingerAngle, 6.2831855f);
    const glm::vec2 at = 0.5f * screen + r * glm::vec2(std::sin(_fingerAngle), std::cos(_fingerAngle));
    if (_fingerDown) {
        input->InjectTouchMove(kFingerId, at);
    } else {
        input->InjectTouchDown(kFingerId, at);
        _fingerDown = true;
    }
}

void Autoplay::LiftFinger() {
    if (!_fingerDown) return;
    engine::Input* input = scene().Service<engine::Input>();
    const glm::vec2 screen(static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight()));
    const float r = kFingerRadiusShare * std::min(screen.x, screen.y);
    input->InjectTouchUp(kFingerId, 0.5f * screen + r * glm::vec2(std::sin(_fingerAngle), std::cos(_fingerAngle)));
    _fingerDown = false;
    _waitForLift = true;
}

}  // namespace spinfall
