#include "game/GameMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "game/Palette.h"
#include "maze/Ball.h"
#include "maze/LevelCatalogue.h"
#include "maze/Maze.h"
#include "pool/FinishAnimationMgr.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementDisplayMgr.h"
#include "ui/UIMgr.h"

namespace spinfall {

engine::Color GameMgr::mazeColor{0, 0, 0, 0};
engine::Color GameMgr::ballColor{0, 0, 0, 0};

namespace {

constexpr float kFinishPause = 0.26f;   // s before the perfect check
constexpr float kPerfectDepth = 20.0f;  // every ball this far below the centre
constexpr float kPerfectGraceSeconds = 0.25f;
constexpr int32_t kPerfectBonusBase = 100;
constexpr float kTiltPause = 0.2f;  // s before the finished maze tips away
constexpr float kFinishedTilt = -90.0f;
constexpr float kCameraTravelSeconds = 0.6f;
constexpr float kGatherBand = 28.0f;   // balls above this depth are gathered
constexpr float kGatherDepth = 29.0f;  // the gathering point's depth below the finished maze
constexpr float kGatherSpeed = 30.0f;  // units per second, applied twice per frame time
constexpr float kFinishMenuPause = 1.5f;
constexpr float kLabelGrowSeconds = 0.4f;
constexpr float kLabelSettleSeconds = 0.5f;
constexpr float kContinueHoldSeconds = 1.3f;

float MazeHeight(int32_t c) {
    return static_cast<float>(-GameMgr::kMazeSpacing * c);
}
glm::vec3 CameraPosition(int32_t c) {
    return {0.0f, static_cast<float>(5 - GameMgr::kMazeSpacing * c), -60.0f};
}

}  // namespace

void GameMgr::Init() {
    scoreIncrementDisplayMgr->Init();
    ballsPool->Init();
    _isInTransition = false;
    _isActive = true;
    levelMgr->Init();

    const int32_t level = levelMgr->GetLevel();
    const int row = GetPaletteRow(level);
    mazeColor = mapColors[row][kMazeColorColumn];
    ballColor = mapColors[row][kBallColorColumn];

    for (int i = 0; i < kMazeCount; ++i) {
        mazes[i]->Init(level, i);
        if (i == 0) {
            mazes[0]->GenerateBalls();
            mazes[0]->SetTargetXRotation(0, true);
        } else {
            mazes[i]->SetTargetXRotation(90, true);
        }
    }
    // A level plays the same whatever level was played before it: the physics starts afresh with it,
    // and its physics steps fall on its frames the same way every time.
    if (auto* physics = scene().FindSystem<engine::PhysicsWorld>()) physics->Restart();
    scene().RestartFixedClock();
    _curMaze = 0;
    keeper->SetActive(true);
    keeper->transform().SetLocalPosition({0.0f, MazeHeight(_curMaze), 0.0f});
    PlaceCamera(CameraPosition(_curMaze));
}

void GameMgr::HandleDelta(float delta) {
    if (!_isActive || _isInTransition) return;
    mazes[_curMaze]->HandleDelta(delta);
}

void GameMgr::Update() {
    if (_isActive && !_isInTransition && !mazes[_curMaze]->IsActive()) StartSequence(FinishSubLevel());
}

void GameMgr::PlaceCamera(glm::vec3 position) {
    if (engine::GameObject* camera = scene().FindWithTag("MainCamera"))
        camera->transform().SetPosition(position);
}

int32_t GameMgr::PerfectBonus(int32_t level) {
    const int64_t l = level;
    const int64_t bonus = l * (kPerfectBonusBase + 5 * static_cast<int64_t>(Maze::ballMult) * ((l - 1) / 5));
    return static_cast<int32_t>(std::clamp<int64_t>(bonus, 0, std::numeric_limits<int32_t>::max()));
}

float GameMgr::PerfectWindow(int32_t level) {
    if (level >= 10) return 1.0f;
    return (static_cast<float>(level) * -0.2f + 2.0f) + 1.0f;
}

engine::Sequence GameMgr::FinishSubLevel() {
    _isInTransition = true;
    co_await engine::WaitSeconds(kFinishPause);

    _isInTransition = false;
    CheckPerfect();
    levelMgr->IncProgress();
    if (levelMgr->GetProgress() == kMazeCount) {
        _isActive = false;
        StartSequence(ShowFinishMenu());
        keeper->SetActive(false);
    } else {
        StartSequence(SubLevelTransition());
    }
}

void GameMgr::CheckPerfect() {
    const int32_t c = _curMaze;
    const int32_t level = levelMgr->GetLevel();
    const float lowest = MazeHeight(c) - kPerfectDepth;
    const bool allDown = std::all_of(ballsPool->used.begin(), ballsPool->used.end(),
                                     [&](IPoolable* b) { return b->transform().position().y <= lowest; });
    const float deadline = mazes[c]->GetFirstBallTime() +
                           PerfectWindow(level) * mazes[c]->GetPerfectMultiplier() + kPerfectGraceSeconds;
    if (!allDown || !(time().Now() < deadline)) return;
    const int32_t bonus = PerfectBonus(level);
    uiMgr->RenderPerfect(bonus);
    levelMgr->AddScore(bonus);
    ++_perfectCount;
}

engine::Sequence GameMgr::SubLevelTransition() {
    const int32_t c = _curMaze;
    _isInTransition = true;
    engine::GameObject* camera = scene().FindWithTag("MainCamera");
    mazes[c]->CleanBalls();
    const std::vector<IPoolable*> gathered = ballsPool->used;
    mazes[c]->TurnCollider(false);
    co_await engine::WaitSeconds(kTiltPause);

    mazes[c]->SetTargetXRotation(kFinishedTilt, false);
    const glm::vec3 gatherPoint{0.0f, MazeHeight(c) - kGatherDepth, 0.0f};
    const float band = MazeHeight(c) - kGatherBand;
    float t = 0;
    for (;;) {
        // Pour the balls toward the next maze and slide the camera after them.
        const float step = (time().deltaTime + time().deltaTime) * kGatherSpeed;
        for (IPoolable* ball : gathered) {
            const glm::vec3 p = ball->transform().position();
            if (p.y <= band) continue;
            const glm::vec3 to = gatherPoint - p;
            const float distance = glm::length(to);
            ball->transform().SetPosition(distance <= step ? gatherPoint : p + to / distance * step);
        }
        if (camera)
            camera->transform().SetPosition(
                {0.0f, (5.0f - static_cast<float>(kMazeSpacing * c)) + (t * -36.0f) / kCameraTravelSeconds,
                 -60.0f});
        co_await engine::NextFrame();
        t += time().deltaTime;
        if (t >= kCameraTravelSeconds) break;
    }

    // The finished maze lies flat above the next one: switched back on it would catch balls thrown up
    // out of the maze in play, and they would count as still in play for good. It stays off, and out
    // of sight, until the next level builds it again.
    mazes[c]->Retire();
    for (IPoolable* ball : gathered) static_cast<Ball*>(ball)->ForceRemove();
    _curMaze = c + 1;
    if (camera) camera->transform().SetPosition(CameraPosition(_curMaze));
    keeper->transform().SetLocalPosition({0.0f, MazeHeight(_curMaze), 0.0f});
    keeper->SetActive(true);
    mazes[_curMaze]->GenerateBalls();
    mazes[_curMaze]->SetTargetXRotation(0, false);
    _isInTransition = false;
}

engine::Sequence GameMgr::PrepareNextLevel() {
    const int32_t level = levelMgr->GetLevel();
    do {
        co_await engine::NextFrame();
    } while (PrepareLevelStep(level));
}

engine::Sequence GameMgr::ShowFinishMenu() {
    levelMgr->IncLevel();
    StartSequence(PrepareNextLevel());
    if (finishAnimationMgr) finishAnimationMgr->Init();
    co_await engine::WaitSeconds(kFinishMenuPause);

    if (engine::GameObject* holder = scene().FindWithTag("GameSystem"))
        if (auto* gameSystem = holder->GetComponent<GameSystem>()) gameSystem->FinishGame(false);
    const int32_t n = levelMgr->GetLevel();
    if (n % 5 != 1) {
        if (additionalBallsOutput) additionalBallsOutput->gameObject().SetActive(false);
        if (continueButton) continueButton->SetActive(true);
        co_return;
    }
    // The ball count steps up at this level: grow the label that says so, then offer to go on.
    if (continueButton) continueButton->SetActive(false);
    if (additionalBallsOutput) additionalBallsOutput->gameObject().SetActive(true);
    float t = 0;
    if (additionalBallsOutput) additionalBallsOutput->fontSize = 0;
    co_await engine::NextFrame();
    for (;;) {
        t += time().deltaTime;
        if (t >= kLabelSettleSeconds) break;
        const float size = t < kLabelGrowSeconds ? t / kLabelGrowSeconds * 230.0f
                                                 : (t + -kLabelGrowSeconds) / -0.1f * 30.0f + 230.0f;
        if (additionalBallsOutput) additionalBallsOutput->fontSize = std::nearbyint(size);
        co_await engine::NextFrame();
    }
    if (additionalBallsOutput) additionalBallsOutput->fontSize = 200;
    co_await engine::WaitSeconds(kContinueHoldSeconds);
    if (continueButton) continueButton->SetActive(true);
}

void GameMgr::LevelChange() {
    StartSequence(ShowFinishMenu());
}

}  // namespace spinfall
