#include "input/TouchListener.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSystem.h"
#include "ui/UIMgr.h"

namespace spinfall {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

void TouchListener::Update() {
    const engine::Input* input = scene().Service<engine::Input>();
    if (!input) return;
    const bool canTouch = uiMgr->CanHandleTouchAction();

    if (input->isDevRun) {
        if (input->GetMouseButton(0) && canTouch) {
            const glm::vec2 p = input->mousePosition();
            HandlePoint(p.x, p.y);
        } else {
            _isTouchDown = false;
        }
        return;
    }

    // Touches wait for every finger to be lifted once a level is finished or a dialog opens; then
    // they count again, in the home state and in play alike (after the pause card, play goes on).
    const GameState state = gameSystem->GetGameState();
    if (state != GameState::finish && canTouch && input->touchCount() == 0) _ready = true;
    if (state == GameState::finish || !canTouch) _ready = false;
    if (input->touchCount() > 0 && _ready) {
        // The drag follows one finger: another in its place (lifted and put down again within a
        // frame, or the second of two once the first lifts) starts a drag of its own rather than
        // turning the maze by the angle between the two fingers.
        const engine::Touch& touch = input->GetTouch(0);
        if (touch.fingerId != _fingerId) _isTouchDown = false;
        _fingerId = touch.fingerId;
        HandlePoint(touch.position.x, touch.position.y);
    } else {
        _isTouchDown = false;
    }
}

bool TouchListener::OverUi(float px, float py) const {
    const glm::vec2 point{px, py};
    if (raycaster && raycaster->HitTest(point)) return true;
    // Every other shown canvas of the scene (the advert and leaderboard screens among them).
    const auto* ui = scene().FindSystem<engine::UiSystem>();
    return ui && ui->HitTest(point);
}

void TouchListener::HandlePoint(float px, float py) {
    if (!_isTouchDown && OverUi(px, py)) return;

    const engine::Input* input = scene().Service<engine::Input>();
    const glm::vec2 screen =
        input ? glm::vec2(input->screenWidth(), input->screenHeight()) : glm::vec2(1080, 1920);
    if (screen.y <= 0) return;  // no screen yet
    float x = px - screen.x * 0.5f;
    float y = py - screen.y * 0.5f;
    if (std::fabs(x) < 0.1f && std::fabs(y) < 0.1f) x = y = 0.1f;

    if (_isTouchDown) {
        // Measured in half screen heights, which is the same angle and the same factor as in pixels,
        // but gives the very same numbers on every window shape for points on a grid of that unit
        // (the autoplay's finger), where pixels would differ in their last bits from shape to shape.
        const float half = screen.y * 0.5f;
        const float lastX = _lastTouchPositionX / half, lastY = _lastTouchPositionY / half;
        const float nowX = x / half, nowY = y / half;
        const float previous = std::atan2(lastX, lastY);
        const float now = std::atan2(nowX, nowY);
        float a = previous - now;
        if (std::fabs(a) > std::fabs(a + kTwoPi)) a = a + kTwoPi;
        if (std::fabs(a) > std::fabs(a - kTwoPi)) a = a - kTwoPi;
        const float r = std::sqrt(nowX * nowX + nowY * nowY);
        const float delta = a * (r * 3 + 1);
        gameSystem->HandleDelta(delta);
    } else {
        _isTouchDown = true;
    }
    _lastTouchPositionX = x;
    _lastTouchPositionY = y;
}

}  // namespace spinfall
