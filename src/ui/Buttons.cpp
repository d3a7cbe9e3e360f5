#include "ui/Buttons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "game/GameSystem.h"

namespace spinfall {

void FinishButton::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->AddClickListener([this] { HandleClick(); });
}

void FinishButton::HandleClick() {
    if (auto* ads = scene().Service<engine::AdService>()) {
        ads->HideBanner();
        ads->ShowInterstitial();
    }
    if (engine::GameObject* holder = scene().FindWithTag("GameSystem"))
        if (auto* gameSystem = holder->GetComponent<GameSystem>()) gameSystem->InitGame(false);
}

}  // namespace spinfall
