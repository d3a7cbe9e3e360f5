#include "input/Autoplay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "ui/Buttons.h"

namespace spinfall {

void Autoplay::Update() {
    const float dt = time().deltaTime;
    if (gameSystem->GetGameState() == GameState::finish) {
        _finishWait += dt;
        engine::GameObject* button = gameMgr->continueButton;
        if (_finishWait >= kContinueDelaySeconds && button && button->activeInHierarchy())
            if (auto* finish = button->GetComponent<FinishButton>()) finish->HandleClick();
        return;
    }
    _finishWait = 0;
    _clock += dt;
    const float direction = std::fmod(_clock, 2 * kReverseSeconds) < kReverseSeconds ? 1.0f : -1.0f;
    // One unit of delta is a quarter turn.
    gameSystem->HandleDelta(direction * kSpinDegreesPerSecond * dt / 90.0f);
}

}  // namespace spinfall
