/*
 * Handles presses of the hint button, swells it when play stalls, and paints its bulb. HandleClick
 * passes a press to the planner only while that is idle. Update measures the stall by comparing
 * the maze and its ball count with those of the last frame, and sets the object's scale every
 * frame.
 */
#include "ui/HintButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Painter.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"
#include "planner/HintPlanner.h"

namespace spinfall {

void HintButton::HandleClick() {
    if (!planner || planner->state() != HintPlanner::State::kIdle) return;
    ++_hintsAsked;
    // Only accepted presses count, so the 3rd, 6th and 9th bring the advert, raised before the
    // hint is requested.
    if (_hintsAsked % kAdvertEvery == 0)
        if (auto* ads = scene().Service<engine::AdService>()) {
            ads->ShowInterstitial();
            ++_advertsShown;
        }
    planner->Request();
}

void HintButton::Update() {
    const float dt = time().deltaTime;
    // Time since a ball last left the maze in play (or since it came into play).
    const Maze* maze = gameMgr ? gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())] : nullptr;
    const size_t balls = maze ? maze->ballsList.size() : 0;
    if (maze != _maze || balls < _balls || !maze || !maze->IsActive() || gameMgr->isInTransition()) {
        _noExitFor = 0;
        _nextPulseAt = kPulseAfterSeconds;
    } else {
        _noExitFor += dt;
    }
    _maze = maze;
    _balls = balls;
    const bool hintInHand = planner && planner->state() != HintPlanner::State::kIdle;
    if (_noExitFor >= _nextPulseAt) {
        // The threshold moves on even when a hint is in hand, so that swell is skipped, not
        // postponed.
        _nextPulseAt += kPulseAfterSeconds;
        if (!hintInHand) {
            _pulseLeft = kPulseSeconds;
            ++_pulses;
        }
    }
    float scale = 1;
    if (_pulseLeft > 0) {
        _pulseLeft = std::max(0.0f, _pulseLeft - dt);
        // Half a sine wave: scale 1 at both ends and 1.22 midway, with 0.4 s left.
        scale += kPulseScale * std::sin(3.1415927f * (1 - _pulseLeft / kPulseSeconds));
    }
    gameObject().transform().SetLocalScale({scale, scale, 1});
}

const engine::UiImage& HintButton::Bulb() {
    // Painted on the first call only; later calls share the same image.
    static const engine::UiImage image = [] {
        constexpr int kSize = 128;
        engine::UiImage bulb;
        engine::Painter p(bulb, kSize, kSize);
        const engine::Color white{1, 1, 1, 1};
        p.Circle({64, 50}, 32, white);                 // the glass
        p.RoundedRect({47, 62}, {81, 92}, 6, white);   // its neck
        p.RoundedRect({46, 95}, {82, 103}, 4, white);  // the screw's threads
        p.RoundedRect({50, 107}, {78, 115}, 4, white);
        p.Capsule({58, 117}, {70, 117}, 3, white);  // the tip
        p.CutCircle({54, 42}, 7);                   // a glint
        bulb.MarkChanged();
        return bulb;
    }();
    return image;
}

}  // namespace spinfall
