/*
 * Runs one maze from set-up to finish: walls are placed from a prepared layout, a crowd of balls
 * is added, and each physics step turns the maze and scores the balls that have dropped out. Init
 * must come before GenerateBalls, since it loads the ball count, grid and seed that the crowd is
 * built from. From then on ScanExits shrinks the list of balls until at most two remain, and
 * clears the active flag. Walls and balls are borrowed from pools, so state left on a piece by
 * earlier use is overwritten when it is placed again.
 */
#include "maze/Maze.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/SpringJoint.h"
#include "engine/random/Random.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/LevelCatalogue.h"
#include "maze/MazePart.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementDisplayMgr.h"

namespace spinfall {

int32_t Maze::ballMult = kBallMult;
// GetBallColorById also reads this, as the first ball id that gets a hue other than 60.
int32_t Maze::minBallsCnt = kMinBallsCnt;

namespace {

// a * b / c in 64 bits, clamped to the int range: very high levels would overflow 32-bit sums.
int32_t MulDivClamped(int64_t a, int64_t b, int64_t c) {
    // Two 32-bit factors cannot overflow the 64-bit product. A zero divisor gives 0, which covers
    // a maze with no balls.
    const int64_t v = c == 0 ? 0 : a * b / c;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Maze::Awake() {
    ballsList = {};
    _isActive = false;
    _targetXRotation = 0;
}

// Forgets the old balls without returning them to their pool; CleanBalls does that and has to run
// first if any are left. The maze stays inactive, with its keepers off, until GenerateBalls.
void Maze::Init(int32_t level, int32_t subLevel) {
    _isActive = false;
    _firstBallTime = -1;
    ballsList = {};
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    mazeParts->gameObject().SetActive(true);  // shown again after Retire
    mazeParts->Init();
    _currentRotation = _targetRotation = _currentXRotation = _targetXRotation = 0;
    _reportedPoolShortage = false;
    GenerateLevel(level, subLevel);
    frontKeeper->SetActive(false);
    backKeeper->SetActive(false);
}

void Maze::SetTargetXRotation(float value, bool isImmediate) {
    _targetXRotation = value;
    // Only the stored angle jumps; the transform follows at the next FixedUpdate.
    if (isImmediate) _currentXRotation = value;
}

// The limit is measured from the spin reached so far, not from the old target. With the spin at 0
// and the target at 300, a delta of 1 asks for 390 and gets 360.
void Maze::HandleDelta(float delta) {
    const float c = _currentRotation;
    float t = _targetRotation + delta * 90;
    if (t > c + 360) t = c + 360;
    if (t < c - 360) t = c - 360;
    _targetRotation = t;
}

void Maze::FixedUpdate() {
    const float dt = time().fixedDeltaTime;
    _currentRotation = engine::MoveTowards(_currentRotation, _targetRotation, kSpinSpeed * dt);
    _currentXRotation = engine::MoveTowards(_currentXRotation, _targetXRotation, kTiltSpeed * dt);
    transform().SetLocalRotation(engine::Euler(_currentXRotation, 0, _currentRotation));
    // Turning goes on for an inactive maze; only the scoring stops.
    if (!_isActive) return;
    ScanExits();
}

void Maze::ScanExits() {
    const float y0 = transform().position().y;
    const int32_t level = levelMgr->GetLevel();
    // Shares the level's uncapped total among the balls planned for this maze. At level 106 the
    // total is 106 * 520, so with 500 balls each one earns 110, the fraction being dropped.
    const int32_t perBall = MulDivClamped(level, GetBallsCnt(level), _ballsCnt);

    // The balls still in the maze go to a list kept for its storage, which then takes the place of
    // ballsList: a step allocates nothing.
    std::vector<Ball*>& remaining = _remainingBalls;
    remaining.clear();
    for (Ball* ball : ballsList) {
        // Judged where the physics has the ball: the maze's new orientation was just written, and
        // the transforms of the balls under it turned with it though the balls have not moved yet.
        if (ball->SimulatedPosition().y > y0 - kExitDepth) {
            remaining.push_back(ball);
            continue;
        }
        levelMgr->AddScore(perBall);
        scoreIncrementDisplayMgr->AddIncrement(level);
        ball->ReleaseTo(ballsPool->transform());
    }
    // Must precede the swap, as it compares the lists from before and after this step. A negative
    // time means that no ball has left yet.
    if (_firstBallTime < 0 && remaining.size() < ballsList.size()) _firstBallTime = time().Now();
    ballsList.swap(remaining);

    // The last balls earn the plain level number each, so two at level 7 add 14. They stay in
    // ballsList until CleanBalls, and clearing the flag keeps them from being credited again.
    if (ballsList.size() <= static_cast<size_t>(kDoneBallsLeft)) {
        levelMgr->AddScore(MulDivClamped(level, static_cast<int64_t>(ballsList.size()), 1));
        scoreIncrementDisplayMgr->AddIncrement(level);
        _isActive = false;
    }
}

void Maze::TurnCollider(bool isEnabled) {
    backKeeper->SetActive(isEnabled);
    frontKeeper->SetActive(isEnabled);
    // The cast relies on this pool holding nothing but MazePart objects.
    for (IPoolable* piece : mazeParts->used) static_cast<MazePart*>(piece)->SetColliderEnabled(isEnabled);
}

void Maze::Retire() {
    TurnCollider(false);
    mazeParts->gameObject().SetActive(false);
}

std::vector<WallPiece> Maze::PlacedWalls() const {
    std::vector<WallPiece> walls;
    walls.reserve(mazeParts->used.size());
    for (const IPoolable* piece : mazeParts->used) {
        const engine::Transform& t = piece->transform();
        const glm::quat& q = t.localRotation();  // a turn about z only
        // Recovers the angle from the half-angle terms: a quarter turn has z and w both near
        // 0.707, atan2 gives 45 degrees, and doubling gives 90.
        walls.push_back({t.localPosition(), t.localScale(), 2.0f * std::atan2(q.z, q.w) * engine::kRad2Deg});
    }
    return walls;
}

glm::vec3 Maze::ToMazeFrame(const glm::vec3& world) const {
    // Undoes the position first, then the rotation; scale is not undone.
    return glm::inverse(transform().rotation()) * (world - transform().position());
}

std::string Maze::GetInfo() const {
    return FormatMazeInfo(_angles, _layers, _minPath, _isDeadEndPresent);
}

// --- walls ---

void Maze::GenerateLevel(int32_t level, int32_t subLevel) {
    const LevelLayout layout = GenerateLevelLayout(level, subLevel);
    _ballsCentre = layout.ballsCentre;
    _perfectMultiplier = layout.perfectMultiplier;
    _ballsScale = layout.ballsScale;
    _angles = layout.angles;
    _layers = layout.layers;
    _minPath = layout.minPath;
    _isDeadEndPresent = layout.isDeadEndPresent;
    PlacePieces(layout.pieces);
    _ballsCnt = layout.ballsCnt;
    // Depends on level and sub-level alone, so a restart gives the balls the same depths while
    // ballSeed is unchanged.
    _placementSeed = GetLevelSeed(level, subLevel);
}

void Maze::PlacePieces(const std::vector<WallPiece>& pieces) {
    for (const WallPiece& p : pieces) {
        auto* part = mazeParts->GetPart<MazePart>();
        if (!part) {
            // The pool is sized for the largest maze; if it still runs short, the maze stays playable
            // with the pieces it has.
            if (!_reportedPoolShortage)
                engine::LogWarning("wall pool of " + gameObject().name() + " ran out; pieces left out");
            // Cleared by Init, so a maze warns at most once per set-up, however many builder calls
            // run short.
            _reportedPoolShortage = true;
            return;
        }
        part->SetColor(GameMgr::mazeColor);
        part->SetColliderEnabled(true);  // a retired maze's pieces come back switched off
        part->transform().SetLocalPosition(p.position);
        part->transform().SetLocalScale(p.scale);
        part->transform().SetLocalRotation(engine::Euler(0, 0, p.rotationZ));
    }
}

void Maze::GenerateCircle(float radius, int32_t chainsCnt, std::vector<int32_t>& brokenChains, float depth) {
    std::vector<WallPiece> pieces;
    // The qualifier selects the free builder; the bare name would find this member instead.
    spinfall::GenerateCircle(pieces, radius, chainsCnt, brokenChains, depth);
    PlacePieces(pieces);
}

void Maze::GenerateLerp(float radius, float angleFrom, float angleTo, float depth) {
    std::vector<WallPiece> pieces;
    spinfall::GenerateLerp(pieces, radius, angleFrom, angleTo, depth);
    PlacePieces(pieces);
}

void Maze::GenerateBlock(float radius1, float radius2, float angle, float depth) {
    std::vector<WallPiece> pieces;
    spinfall::GenerateBlock(pieces, radius1, radius2, angle, depth);
    PlacePieces(pieces);
}

void Maze::GenerateSegment(glm::vec2 point1, glm::vec2 point2, float depth, float additionalDepth) {
    std::vector<WallPiece> pieces;
    spinfall::GenerateSegment(pieces, point1, point2, depth, additionalDepth);
    PlacePieces(pieces);
}

// --- balls ---

int32_t Maze::GetBallsCnt(int32_t level) {
    return spinfall::GetBallsCnt(level);
}

void Maze::GenerateBalls() {
    frontKeeper->SetActive(true);
    backKeeper->SetActive(true);

    const int32_t n = _ballsCnt;
    const int32_t b = std::max(300, std::min(330, n + 100));
    // Side of the ball grid. 100 balls give b = 300 and d = 17; from 230 balls on, b = 330 and d =
    // 18. A larger crowd adds rows along x, not columns, so spacing and ball size hold steady.
    const int32_t d = static_cast<int32_t>(std::lround(std::sqrt(static_cast<float>(b))));
    const float size = (1.0f / static_cast<float>(d)) * 11.0f;

    // The maze's own generator, not the game's: how many score labels and effects drew numbers
    // before this maze does not move its balls.
    engine::RandomGenerator placement(static_cast<int32_t>(static_cast<uint32_t>(_placementSeed) ^
                                                           (static_cast<uint32_t>(ballSeed) * 0x9E3779B9u)));
    std::vector<Ball*> created;
    created.reserve(static_cast<size_t>(std::max(0, n)));
    bool reported = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t q = i / d;
        const int32_t r = i % d;
        auto* ball = ballsPool->GetPart<Ball>();
        if (!ball) {
            if (!reported) engine::LogWarning("ball pool ran out; the maze starts with fewer balls");
            reported = true;
            break;
        }
        ball->transform().SetParent(&balls->transform(), false);
        // One draw per ball, in creation order; an extra draw here would shift the depth of every
        // later ball.
        const float z = placement.Range(-1.0f, 1.0f);
        const float fd = static_cast<float>(d);
        ball->transform().SetLocalPosition(
            _ballsCentre + glm::vec3(_ballsScale * static_cast<float>(q - d / 2) * 4 / fd,
                                     _ballsScale * static_cast<float>(r - d / 2) * 4 / fd, z));
        ball->transform().SetLocalScale(glm::vec3(size));
        ball->Init();
        ball->SetColor(GetBallColorById(i));
        created.push_back(ball);
    }
    ballsList = std::move(created);

    // Every ball is tied to the next one, the last to the one before it.
    for (size_t k = 0; k < ballsList.size(); ++k) {
        // A lone ball has no neighbour, and k - 1 would wrap below zero.
        if (ballsList.size() < 2) break;
        Ball* other = k + 1 < ballsList.size() ? ballsList[k + 1] : ballsList[k - 1];
        if (ballsList[k]->spring()) ballsList[k]->spring()->SetConnectedBody(other->body());
    }
    // Set last, because ScanExits takes a list of two or fewer balls as a finished maze.
    _isActive = true;
}

engine::Color Maze::GetBallColorById(int32_t id) {
    static constexpr float kHues[8] = {120, 190, 0, 30, 155, 90, 15, 75};
    float h = 60;
    // Each hue covers 20 ids and the eight repeat after 160. With minBallsCnt at 100, ids 100 to
    // 119 get 120, ids 120 to 139 get 190, and id 260 starts over at 120.
    if (id >= minBallsCnt) h = kHues[((id - minBallsCnt) % 160) / 20];
    return engine::HSVToRGB(h / 360.0f, 1, 1);
}

// Leaves the active flag alone: a maze still active finds the list empty at its next step and
// finishes with a closing score of 0.
void Maze::CleanBalls() {
    for (Ball* ball : ballsList) ball->ReleaseTo(ballsPool->transform());
    ballsList = {};
}

}  // namespace spinfall
