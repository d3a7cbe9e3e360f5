#include "planner/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "planner/LegProbe.h"
#include "planner/RouteMap.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "ui/Buttons.h"

namespace spinfall {

namespace {

constexpr int64_t kFingerId = 7001;
constexpr float kBallClearance = 0.8f;  // share of a ball's radius kept clear of the walls on the map

// Of the legs of one turn step up to kMaxLegDegrees either way, other than (direction, steps), takes
// the one that cost(d, k) finds cheaper than best, if any; true when it took another.
template <class Cost>
PlanTask<bool> TakeCheapestLeg(Cost cost, int best, int8_t& direction, int& steps) {
    const int8_t model = direction;
    const int modelSteps = steps;
    const int maxSteps = static_cast<int>(Autoplay::kMaxLegDegrees / RouteMap::kTurnStep);
    for (const int8_t d : {model, static_cast<int8_t>(-model)})
        for (int k = 1; k <= maxSteps; ++k) {
            if (d == model && k == modelSteps) continue;
            const std::optional<int> c = co_await cost(d, k);
            if (c && *c < best) {
                best = *c;
                direction = d;
                steps = k;
            }
        }
    co_return direction != model || steps != modelSteps;
}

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
    WatchExits(maze, dt);

    float change = 0;
    if (_exploreLeft > 0) {
        // Every ball is set aside: keep turning one way, as a player would, and see what falls.
        _exploreLeft -= std::abs(maze.currentRotation() - _lastRotation);
        change = _exploreDirection * kMaxLeadDegrees;
    } else {
        change = DesiredRotation(maze, dt) - maze.targetRotation();
    }
    _lastRotation = maze.currentRotation();
    const float rate = TurnRate(_leadRadius) * (_exploreLeft > 0 ? 1.0f : _legRateScale);
    // Ask for no more than the maze can follow, so the turn keeps the planned direction.
    const float lead = maze.targetRotation() - maze.currentRotation();
    if (std::abs(lead) > kMaxLeadDegrees && (lead > 0) == (change > 0)) change = 0;
    const float step = rate * dt;
    Sweep(std::clamp(change, -step, step));
}

float Autoplay::TurnRate(float radius) const {
    const float rate = std::sqrt(kSpinPullShare * _gravity / std::max(radius, 0.5f)) * engine::kRad2Deg;
    return std::clamp(rate, kMinTurnDegreesPerSecond, kMaxTurnDegreesPerSecond);
}

void Autoplay::WatchExits(const Maze& maze, float dt) {
    // No ball has left for a long while: the model that takes every ball to slide to rest is wrong
    // here, so let the probe's physics choose every leg (or give the model its say again).
    _sinceExit += dt;
    _noExitFor += dt;
    if (maze.ballsList.size() < _ballsSeen) {
        _sinceExit = _noExitFor = 0;
        _crowdSeen.clear();
        _crowdStoodDown = false;
    }
    _ballsSeen = maze.ballsList.size();
    if (_sinceExit > kNoExitSeconds) {
        _probeEveryLeg = !_probeEveryLeg;
        _sinceExit = 0;
    }
}

void Autoplay::BuildMap(const Maze& maze) {
    RunNow(BuildMapTask(maze, _unlimited));
}

PlanTask<bool> Autoplay::BuildMapTask(const Maze& maze, PlanBudget& budget) {
    float radius = 0.3f;
    if (!maze.ballsList.empty()) radius = 0.5f * maze.ballsList.front()->transform().lossyScale().x;
    const std::vector<WallPiece> walls = maze.PlacedWalls();
    std::unique_ptr<RouteMap> map = co_await RouteMap::Make(walls, kBallClearance * radius, budget);
    // The last maze's map hands on its large buffers: freeing them at once would take a slice's time.
    if (_map) map->TakeBuffersOf(*_map);
    _map = std::move(map);
    co_await budget.Yield();  // the probe's world is made in one piece
    engine::PhysicsSettings settings;
    if (const auto* physics = scene().FindSystem<engine::PhysicsWorld>()) settings = physics->settings();
    _gravity = settings.gravity * settings.gravityScale;
    _probe = std::make_unique<LegProbe>(walls, radius, settings);
    const bool newLevel = _mapLevel != gameMgr->levelMgr->GetLevel();
    _mapMaze = &maze;
    _mapLevel = gameMgr->levelMgr->GetLevel();
    if (newLevel) {
        // A level is played from a clean slate: nothing of the last level's legs, turns or targets
        // is kept, so that it plays the same whatever was played before it.
        _targetBest = 0;
        _targetStall = 0;
        _legBall = nullptr;
        _legDirection = 0;
        _legStartCell = -1;
        _legStartDistance = 0;
        _legFrom = 0;
        _legSteps = 0;
        _exploreDirection = 1;
        _lastRotation = maze.currentRotation();
        _leadRadius = 0;
        _plannedRotation = 0;
        _settling = 0;
        _expectDistance = -1;
    }
    _target = nullptr;
    _setAside.clear();
    _exploreLeft = 0;
    _hasPlan = false;
    _switches = 0;
    _insideAtSwitch = -1;
    _braked = false;
    _sinceExit = 0;
    _probeEveryLeg = false;
    _ballsSeen = maze.ballsList.size();
    _noExitFor = 0;
    _fallBacks = 0;
    _crowdSeen.clear();
    _crowdStoodDown = false;
    co_return true;
}

float Autoplay::DesiredRotation(const Maze& maze, float dt) {
    for (auto& entry : _setAside) entry.second -= dt;
    std::erase_if(_setAside, [](const auto& entry) { return entry.second <= 0; });
    _targetStall += dt;

    // Turn one leg of the plan, then let the target come to rest before planning again: the plan
    // assumes balls that slide to rest as the maze turns.
    if (_hasPlan) {
        if (std::abs(_plannedRotation - maze.currentRotation()) >= 1.0f) {
            _settling = 0;
            return _plannedRotation;
        }
        _settling += dt;
        const TargetNow target = WatchTarget(maze);
        if (target.inside && target.distance >= 0 && (_legNearest < 0 || target.distance < _legNearest))
            _legNearest = target.distance;
        if (!_braked && FliesAway(target)) {
            // Turn back a little: the corridor it flies along then climbs and slows it.
            _braked = true;
            _plannedRotation -= static_cast<float>(_legDirection * kBrakeSteps) * RouteMap::kTurnStep;
            return _plannedRotation;
        }
        if (!Settled(target)) return _plannedRotation;
        _braked = false;
        _hasPlan = false;
    }
    if (!Plan(maze)) return maze.targetRotation();
    return _plannedRotation;
}

Autoplay::TargetNow Autoplay::WatchTarget(const Maze& maze) const {
    TargetNow now;
    now.inside = std::find(maze.ballsList.begin(), maze.ballsList.end(), _target) != maze.ballsList.end();
    if (!now.inside) return now;
    const int cell = _map->FreeCellNear(glm::vec2(maze.ToMazeFrame(_target->SimulatedPosition())));
    if (cell >= 0) now.distance = _map->CellDistance(cell);
    now.speed = glm::length(_target->body()->velocity());
    return now;
}

bool Autoplay::Settled(const TargetNow& target) const {
    if (_settling >= kSettleSeconds) return true;
    // The target is out, or where the model said it would come to rest, or it stopped short of that
    // (wedged in the crowd: planning again from where it is beats waiting). A target passing the
    // place in flight has not arrived: planning from where it is then takes a moving ball for one at
    // rest.
    if (!target.inside) return true;
    if (_expectDistance >= 0 && target.distance >= 0 && target.distance <= _expectDistance + kArrivedUnits &&
        target.speed < kArrivedSpeed)
        return true;
    return _settling >= kMinSettleSeconds && target.speed < kStoppedSpeed;
}

bool Autoplay::FliesAway(const TargetNow& target) const {
    float from = std::max(_expectDistance, _legStartDistance);
    if (_legNearest >= 0) from = std::min(from, _legNearest);
    return _expectDistance >= 0 && _legDirection != 0 && target.inside &&
           target.distance > from + kBrakeUnits && target.speed > kArrivedSpeed;
}

Autoplay::CrowdView Autoplay::See(const Maze& maze) const {
    CrowdView crowd;
    crowd.rotation = maze.currentRotation();
    const glm::quat toMaze = glm::inverse(maze.transform().rotation());
    crowd.balls.reserve(maze.ballsList.size());
    for (const Ball* ball : maze.ballsList)
        crowd.balls.push_back({ball, glm::vec2(maze.ToMazeFrame(ball->SimulatedPosition())),
                               glm::vec2(toMaze * ball->body()->velocity())});
    return crowd;
}

bool Autoplay::Plan(const Maze& maze) {
    return RunNow(PlanLeg(See(maze), _unlimited));
}

PlanTask<bool> Autoplay::PlanLeg(CrowdView crowd, PlanBudget& budget) {
    _legRateScale = 1;
    _legNearest = -1;
    struct Candidate {
        const BallView* view;
        const Ball* ball;
        int cell;
        float distance;
        float radius;
    };
    std::vector<Candidate> candidates;
    glm::vec2 outside(0.0f);
    int inside = 0;
    for (const BallView& view : crowd.balls) {
        const Ball* ball = view.ball;
        const glm::vec2 p = view.position;
        const int cell = _map->FreeCellNear(p);
        const std::optional<float> distance =
            cell >= 0 ? std::optional<float>(_map->CellDistance(cell)) : _map->Distance(p);
        if (!distance) continue;  // sealed in: nobody can help it
        if (*distance <= 0) {
            outside += p;  // out of the walls, still above the exit line
            continue;
        }
        ++inside;
        const bool setAside =
            std::any_of(_setAside.begin(), _setAside.end(), [&](const auto& e) { return e.first == ball; });
        if (!setAside) candidates.push_back({&view, ball, cell, *distance, glm::length(p)});
    }
    const float from = std::round(crowd.rotation / RouteMap::kTurnStep) * RouteMap::kTurnStep;
    if (inside == 0) {
        // Only balls resting against the outside of the walls are left: turn them to the bottom.
        if (glm::length(outside) < 1e-3f) co_return false;
        const glm::vec2 down = glm::normalize(outside);
        const float spin = std::atan2(-down.x, -down.y) * engine::kRad2Deg;
        _plannedRotation = crowd.rotation + std::remainder(spin - crowd.rotation, 360.0f);
        _leadRadius = glm::length(outside);
        _hasPlan = true;
        co_return true;
    }
    if (candidates.empty()) {
        // Every ball is set aside: stir them with a slow full turn, then try them all again.
        _exploreLeft = kExploreDegrees;
        _exploreDirection = -_exploreDirection;
        _setAside.clear();
        _target = nullptr;
        co_return false;
    }

    // The farthest first; the current target stays first until it is out or set aside.
    std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        if ((a.ball == _target) != (b.ball == _target)) return a.ball == _target;
        return a.distance > b.distance;
    });
    // A ball left far behind the target (wedged where the crowd started, or slid back) becomes the
    // target while the target is still on the first part of its way: going back for it then costs
    // little, where going back once the crowd nears the exit would stop it pouring out. But the turn
    // that brings a crowd's head on can send part of the crowd back, and that part's way out may turn
    // the maze the other way: so, once no ball has left since kMaxSwitches such switches, the target
    // stays until one does.
    if (inside != _insideAtSwitch) _switches = 0;
    if (candidates.front().ball == _target && candidates.size() > 1 && _switches < kMaxSwitches) {
        const auto last =
            std::max_element(candidates.begin() + 1, candidates.end(),
                             [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        if (last->distance > candidates.front().distance + kRetargetUnits &&
            candidates.front().distance > kRetargetShare * last->distance) {
            std::rotate(candidates.begin(), last, last + 1);
            _target = nullptr;
            ++_switches;
            _insideAtSwitch = inside;
        }
    }
    if (candidates.front().ball == _target) {
        if (candidates.front().distance < _targetBest - kProgressUnits) {
            _targetBest = candidates.front().distance;
            _targetStall = 0;
        } else if (_targetStall > kStallSeconds) {
            _setAside.emplace_back(_target, kSetAsideSeconds);
            candidates.erase(candidates.begin());
            _target = nullptr;
        }
    }

    // The last leg left its target where it was, short of where the model had it rest: the model is
    // wrong there, so tell the map, which then looks for another way.
    const auto leg = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const Candidate& c) { return c.ball == _legBall; });
    if (leg != candidates.end() && _legSteps > 0 && _expectDistance >= 0 &&
        leg->distance > _expectDistance + kArrivedUnits && leg->distance >= _legStartDistance - kArrivedUnits)
        for (int k = 1; k <= _legSteps; ++k)
            _map->Hold(_legStartCell, _legFrom + static_cast<float>(_legDirection * k) * RouteMap::kTurnStep);
    // The last leg's target fell back far from where the leg began (see kSweepFallBacks).
    if (leg != candidates.end() && _legSteps > 0 && leg->distance > _legStartDistance + kProbeFlyUnits)
        ++_fallBacks;
    _legSteps = 0;
    constexpr size_t kTries = 3;  // ways searched per plan at most
    for (size_t i = 0; i < candidates.size() && i < kTries; ++i) {
        const Candidate& c = candidates[i];
        std::optional<std::vector<int8_t>> way = co_await _map->WayOutTask(c.cell, from, budget);
        // Of two ways equally short, go on the way the last leg turned rather than undo it: the
        // search sees many such ties around a crowd, and taking the other each time turns the
        // maze to and fro while the crowd stays where it is.
        if (way && !way->empty() && c.ball == _legBall && _legDirection != 0 &&
            way->front() != _legDirection) {
            std::optional<std::vector<int8_t>> on = co_await _map->WayOutTask(c.cell, from, budget, _legDirection);
            if (on && on->size() <= way->size()) way = std::move(on);
        }
        if (!way) {
            _setAside.emplace_back(c.ball, kSetAsideSeconds);  // no way out that the model knows
            continue;
        }
        if (c.ball != _target) {
            _target = c.ball;
            _targetBest = c.distance;
            _targetStall = 0;
        }
        // Carry out the first stretch of the way that turns one way, or the leg the probe takes instead.
        int steps = 0;
        int8_t direction = way->empty() ? 0 : way->front();
        while (steps < static_cast<int>(way->size()) && (*way)[static_cast<size_t>(steps)] == direction &&
               static_cast<float>(steps + 1) * RouteMap::kTurnStep <= kMaxLegDegrees)
            ++steps;
        // Where the model has the target rest after the leg: the settling and the catch measure the
        // leg against it, the probe's as the model's own.
        auto restAfter = [&] {
            const std::vector<int8_t> leg(static_cast<size_t>(steps), direction);
            const int rest = _map->Follow(c.cell, from, leg);
            return rest >= 0 ? _map->CellDistance(rest) : -1.0f;
        };
        _expectDistance = restAfter();
        const int wayCost = static_cast<int>(way->size());
        if (direction != 0 && co_await ProbeLeg(crowd, *c.view, from, c.radius, wayCost, c.distance,
                                                _expectDistance, direction, steps, budget))
            _expectDistance = restAfter();
        if (co_await SweepLeg(crowd, *c.view, from, c.radius, direction, steps, budget))
            _expectDistance = restAfter();
        if (co_await GuardCrowd(crowd, from, wayCost, direction, steps, budget)) {
            _expectDistance = restAfter();
            _legRateScale = 1;
        }
        // The probe has played a sweep's momentum out, where the catch would turn back on the model's word.
        if (_legRateScale != 1) _braked = true;
        _legBall = c.ball;
        _legDirection = direction;
        _legStartCell = c.cell;
        _legStartDistance = c.distance;
        _legFrom = from;
        _legSteps = steps;
        _plannedRotation = from + static_cast<float>(direction * steps) * RouteMap::kTurnStep;
        _leadRadius = c.radius;
        _hasPlan = true;
        co_return true;
    }
    co_return false;
}

LegProbe::Leg Autoplay::ProbeLegAt(const CrowdView& crowd, float radius) const {
    LegProbe::Leg leg;
    leg.fromDegrees = crowd.rotation;
    leg.degreesPerSecond = TurnRate(radius);
    leg.settleSeconds = kSettleSeconds;
    leg.minSettleSeconds = kMinSettleSeconds;
    leg.stoppedSpeed = kStoppedSpeed;
    return leg;
}

PlanTask<std::optional<int>> Autoplay::ProbeCost(const BallView& start, LegProbe::Leg leg, float from,
                                                 int8_t direction, int steps, float& rest, PlanBudget& budget) {
    // A leg costs its turn steps and those of the way out from where the probe's ball ends; one that
    // ends where the model knows no way out costs kNoWay more and the route distance left.
    constexpr int kNoWay = 1000;
    leg.toDegrees = from + static_cast<float>(direction * steps) * RouteMap::kTurnStep;
    const LegProbe::Outcome outcome = co_await _probe->PlayTask(start.position, start.velocity, leg, *_map, budget);
    rest = -1;
    if (outcome.out) co_return steps;
    const int cell = _map->FreeCellNear(outcome.position);
    if (cell < 0) co_return std::nullopt;
    rest = _map->CellDistance(cell);
    bool leadsOut = false;
    const auto way =
        co_await _map->WayOutTask(cell, leg.toDegrees, budget, 0, kProbeSearchStates, true, &leadsOut);
    co_return steps + (way && leadsOut ? static_cast<int>(way->size()) : kNoWay + static_cast<int>(rest));
}

PlanTask<bool> Autoplay::ProbeLeg(const CrowdView& crowd, const BallView& at, float from, float radius,
                                  int modelCost, float start, float expect, int8_t& direction, int& steps,
                                  PlanBudget& budget) {
    const LegProbe::Leg leg = ProbeLegAt(crowd, radius);
    float rest = -1;
    const std::optional<int> planned = co_await ProbeCost(at, leg, from, direction, steps, rest, budget);
    if (_probeEveryLeg) {
        if (planned && *planned <= modelCost) co_return false;  // the probe finds the way as short as the model
    } else if (!planned || rest < 0 || rest <= std::max(expect, start) + kProbeFlyUnits) {
        co_return false;  // the target does not fly away
    }
    co_return co_await TakeCheapestLeg(
        [&](int8_t d, int k) { return ProbeCost(at, leg, from, d, k, rest, budget); },
        planned.value_or(INT32_MAX), direction, steps);
}

PlanTask<bool> Autoplay::SweepLeg(const CrowdView& crowd, const BallView& at, float from, float radius,
                                  int8_t& direction, int& steps, PlanBudget& budget) {
    if (direction == 0 || _fallBacks < kSweepFallBacks || _noExitFor <= kSweepAfterSeconds) co_return false;
    LegProbe::Leg leg = ProbeLegAt(crowd, radius);
    const float rate = leg.degreesPerSecond;
    float rest = -1;
    int best = (co_await ProbeCost(at, leg, from, direction, steps, rest, budget)).value_or(INT32_MAX);
    const int legSteps = static_cast<int>(kMaxLegDegrees / RouteMap::kTurnStep);
    bool took = false;
    for (const int8_t d : {static_cast<int8_t>(1), static_cast<int8_t>(-1)})
        for (int k = 1; k <= kSweepSteps; ++k)
            for (const float scale : {1.0f, kSweepRateScale}) {
                if (scale == 1.0f && k <= legSteps) continue;  // the legs the model plans
                leg.degreesPerSecond = rate * scale;
                const std::optional<int> c = co_await ProbeCost(at, leg, from, d, k, rest, budget);
                if (c && *c < best) {
                    best = *c;
                    direction = d;
                    steps = k;
                    _legRateScale = scale;
                    took = true;
                }
            }
    co_return took;
}

PlanTask<bool> Autoplay::GuardCrowd(const CrowdView& crowd, float from, int wayCost, int8_t& direction,
                                    int& steps, PlanBudget& budget) {
    if (direction == 0 || _noExitFor <= kNoExitSeconds || _crowdStoodDown) co_return false;
    co_await _map->PrepareStepsOut(budget);

    std::vector<int> cells;  // where the other balls rest
    for (const BallView& view : crowd.balls) {
        if (view.ball == _target) continue;
        const int cell = _map->FreeCellNear(view.position);
        if (cell >= 0 && _map->CellDistance(cell) > 0) cells.push_back(cell);
    }
    // A leg's cost: its turn steps and those that the worst placed of the other balls has left after it.
    auto cost = [&](int8_t d, int k) -> PlanTask<std::optional<int>> {
        const std::vector<int8_t> leg(static_cast<size_t>(k), d);
        const float to = from + static_cast<float>(d * k) * RouteMap::kTurnStep;
        int worst = 0;
        for (const int cell : cells) {
            co_await budget.Pause();
            if (const std::optional<int> left =
                    _map->StepsOut(k == 0 ? cell : _map->Follow(cell, from, leg), to))
                worst = std::max(worst, *left);
        }
        co_return k + worst;
    };
    const int before = *co_await cost(0, 0);
    const int planned = *co_await cost(direction, steps);
    // Only where the leg leaves some other ball worse off than before and than the target, and the
    // target is not far ahead of it.
    if (before > kCrowdLeadShare * wayCost || planned <= before + kCrowdSlackSteps || planned <= wayCost)
        co_return false;
    const std::pair<int, int> costs{wayCost, before};
    if (std::count(_crowdSeen.begin(), _crowdSeen.end(), costs) + 1 >= kCrowdRepeats) {
        _crowdStoodDown = true;
        co_return false;
    }
    _crowdSeen.push_back(costs);
    co_return co_await TakeCheapestLeg(cost, planned, direction, steps);
}

glm::vec2 Autoplay::FingerPoint(glm::vec2 screen) const {
    const auto snap = [](float v) { return std::nearbyint(v / kFingerGrid) * kFingerGrid; };
    const glm::vec2 onGrid{snap(kFingerRadius * std::sin(_fingerAngle)),
                           snap(kFingerRadius * std::cos(_fingerAngle))};
    return 0.5f * screen + onGrid * (0.5f * screen.y);
}

void Autoplay::Sweep(float degrees) {
    engine::Input* input = scene().Service<engine::Input>();
    const glm::vec2 screen(static_cast<float>(input->screenWidth()),
                           static_cast<float>(input->screenHeight()));
    // The touch listener gives delta = swept angle x (distance / (height / 2) x 3 + 1), and one unit
    // of delta turns the target a quarter turn; a counter-clockwise sweep has a positive delta.
    const float gain = kFingerRadius * 3.0f + 1.0f;
    _fingerAngle -= degrees / 90.0f / gain;
    _fingerAngle = std::remainder(_fingerAngle, 6.2831855f);
    if (_fingerDown) {
        input->InjectTouchMove(kFingerId, FingerPoint(screen));
        return;
    }
    // A touch that begins on a button or a label with a hit area would not start the drag until it
    // left it, and the turn would fall short of the plan: on some window shapes UI stands on the
    // circle, so the finger goes down at the first point of it that is clear, as a player's would.
    if (const auto* ui = scene().FindSystem<engine::UiSystem>()) {
        constexpr float kStep = 0.2617994f;  // 15 degrees
        for (int i = 0; i < 24 && ui->HitTest(FingerPoint(screen)); ++i)
            _fingerAngle = std::remainder(_fingerAngle + kStep, 6.2831855f);
    }
    input->InjectTouchDown(kFingerId, FingerPoint(screen));
    _fingerDown = true;
}

void Autoplay::LiftFinger() {
    if (!_fingerDown) return;
    engine::Input* input = scene().Service<engine::Input>();
    const glm::vec2 screen(static_cast<float>(input->screenWidth()),
                           static_cast<float>(input->screenHeight()));
    input->InjectTouchUp(kFingerId, FingerPoint(screen));
    _fingerDown = false;
    _fingerAngle = kFingerStartAngle;  // the next touch begins where the first one did
    _waitForLift = true;
}

}  // namespace spinfall
