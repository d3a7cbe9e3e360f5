#include "game/GameSystem.h"

#include "engine/core/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"
#include "game/GameMgr.h"
#include "ui/UIMgr.h"

namespace spinfall {

void GameSystem::Start() {
    // The game never waits for or depends on what the services answer.
    auto* ads = scene().Service<engine::AdService>();
    if (ads) {
        ads->Initialize();
        ads->ShowBanner(engine::BannerPosition::kBottom, engine::BannerSize::kScreenWidth);
    }
    InitGame(false);
    if (auto* leaderboard = scene().Service<engine::LeaderboardService>())
        leaderboard->Authenticate([](bool /*success*/) {});
}

void GameSystem::InitGame(bool /*isContinue*/) {
    _gameState = GameState::home;
    gameMgr->Init();
    uiMgr->ShowStartMenu();
    uiMgr->ToggleSettingsButton(1);
}

void GameSystem::HandleDelta(float delta) {
    if (_gameState == GameState::home) {
        _gameState = GameState::game;
        uiMgr->ShowGameMenu();
    }
    gameMgr->HandleDelta(delta);
}

void GameSystem::FinishGame(bool /*isSuccess*/) {
    if (_gameState == GameState::finish) return;
    uiMgr->ShowFinishMenu();
    _gameState = GameState::finish;
}

}  // namespace spinfall
