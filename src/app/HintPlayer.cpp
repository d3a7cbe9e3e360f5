#include "app/HintPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "ui/HintArrow.h"

namespace spinfall {

namespace {

constexpr int64_t kTurnFinger = 7101;
constexpr int64_t kTapFinger = 7102;
// The finger circles at this share of half the screen's height from the centre; the touch listener
// turns the maze by (swept angle) x (distance / (height / 2) x 3 + 1) quarter turns per radian.
constexpr float kFingerRadius = 0.3375f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kStartDegrees = 3.0f;  // the drag that starts play, per frame

}  // namespace

glm::vec2 HintPlayer::FingerPoint(const engine::Input& input) const {
    const glm::vec2 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
    return 0.5f * screen +
           kFingerRadius * 0.5f * screen.y * glm::vec2(std::sin(_fingerAngle), std::cos(_fingerAngle));
}

void HintPlayer::Turn(engine::Scene& scene, engine::Input& input, float degrees) {
    if (!_fingerDown) {
        // Down where no button or label takes the touch, as a player's finger would go.
        if (const auto* ui = scene.FindSystem<engine::UiSystem>()) {
            constexpr float kStep = 0.2617994f;  // 15 degrees
            for (int i = 0; i < 24 && ui->HitTest(FingerPoint(input)); ++i)
                _fingerAngle = std::remainder(_fingerAngle + kStep, kTwoPi);
        }
        input.InjectTouchDown(kTurnFinger, FingerPoint(input));
        _fingerDown = true;
        return;
    }
    _fingerAngle = std::remainder(_fingerAngle - degrees / 90.0f / (kFingerRadius * 3.0f + 1.0f), kTwoPi);
    input.InjectTouchMove(kTurnFinger, FingerPoint(input));
}

void HintPlayer::Lift(engine::Input& input) {
    if (!_fingerDown) return;
    input.InjectTouchUp(kTurnFinger, FingerPoint(input));
    _fingerDown = false;
    _liftedAt = _last;
}

bool HintPlayer::Tap(engine::Scene& scene, engine::Input& input, const char* id) {
    const auto* ui = scene.FindSystem<engine::UiSystem>();
    const std::optional<engine::ShownButton> button = ui ? ui->FindShownButton(id) : std::nullopt;
    if (!button || !button->button->interactable()) return false;
    // Down and up in one frame, as a script's tap: the platform reports it over two frames.
    const glm::vec2 centre = button->rect.center();
    input.InjectTouchDown(kTapFinger, centre);
    input.InjectTouchUp(kTapFinger, centre);
    return true;
}

void HintPlayer::Feed(engine::Scene& scene, engine::Input& input, double now) {
    if (&scene != _scene) {
        const int asked = _hintsAsked;
        *this = HintPlayer{};
        _hintsAsked = asked;
        _scene = &scene;
        _last = _lastExit = now;
    }
    const double dt = now - _last;
    _last = now;
    auto* system = scene.FindFirst<GameSystem>();
    auto* gameMgr = scene.FindFirst<GameMgr>();
    const auto* arrow = scene.FindFirst<HintArrow>();
    if (!system || !gameMgr || !arrow || input.screenHeight() <= 0) return;

    // An advert card: skip it as soon as its button works.
    if (const auto* ui = scene.FindSystem<engine::UiSystem>(); ui && ui->FindShownButton("skip")) {
        if (_fingerDown) {
            Lift(input);
            return;
        }
        Tap(scene, input, "skip");
        _askedAt = now;  // a hint asked for comes after the card
        return;
    }
    if (system->GetGameState() == GameState::finish) {
        Lift(input);
        if (_finishSeen < 0) _finishSeen = now;
        if (now - _finishSeen >= kFinishDelaySeconds && Tap(scene, input, "next")) _finishSeen = -1;
        return;
    }
    _finishSeen = -1;
    if (system->GetGameState() == GameState::home) {
        // The first drag starts play, once the start screen has been seen with no finger on it.
        if (_homeSeen < 0) _homeSeen = now;
        if (now - _homeSeen >= kLookSeconds) Turn(scene, input, kStartDegrees);
        _phase = Phase::kLooking;
        return;
    }
    _homeSeen = -1;

    // What a player sees of the maze in play: balls leaving it.
    const Maze& maze = *gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())];
    const bool inPlay = maze.IsActive() && !gameMgr->isInTransition();
    if (&maze != _maze || !inPlay) _lastExit = now;
    if (maze.ballsList.size() < _balls) _lastExit = now;
    _maze = &maze;
    _balls = maze.ballsList.size();
    if (!inPlay) {
        Lift(input);
        _phase = Phase::kLooking;
        return;
    }

    switch (_phase) {
        case Phase::kLooking:
            if (_fingerDown) {
                Lift(input);
            } else if (now - _lastExit >= kAskAfterSeconds && now - _liftedAt >= kMoveSeconds &&
                       !arrow->shown() && Tap(scene, input, "hint")) {
                ++_hintsAsked;
                _phase = Phase::kAsked;
                _askedAt = now;
                _arrowSeenAt = -1;
            }
            break;
        case Phase::kAsked:
            if (!arrow->shown()) {
                if (now - _askedAt > kGiveUpSeconds) _phase = Phase::kLooking;
                break;
            }
            if (_arrowSeenAt < 0) _arrowSeenAt = now;
            if (now - _arrowSeenAt < kReactionSeconds) break;
            _direction = arrow->remainingDegrees() >= 0 ? 1.0f : -1.0f;
            _turnLeft = std::abs(arrow->remainingDegrees());
            _pace = std::min(arrow->pace(), kMaxDegreesPerSecond);
            _phase = Phase::kTurning;
            [[fallthrough]];
        case Phase::kTurning: {
            if (!arrow->shown() || _turnLeft <= 0) {
                Lift(input);
                _phase = Phase::kLooking;
                break;
            }
            const float step = std::min(_turnLeft, _pace * static_cast<float>(dt));
            const bool wasDown = _fingerDown;  // the frame the finger goes down turns nothing
            Turn(scene, input, _direction * step);
            if (wasDown) _turnLeft -= step;
            break;
        }
    }
}

}  // namespace spinfall
