/*
 * Moves the game through home, game and finish and keeps the level flow and the menus in step with
 * it. InitGame goes back to home from either later state, the first rotation input enters game,
 * and FinishGame enters finish. Pausing is a separate flag that leaves this state untouched.
 */
#include "game/GameSystem.h"

#include "engine/core/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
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
    // The input that leaves home is passed on too, so the first drag is not lost.
    gameMgr->HandleDelta(delta);
}

void GameSystem::FinishGame(bool /*isSuccess*/) {
    if (_gameState == GameState::finish) return;
    uiMgr->ShowFinishMenu();
    _gameState = GameState::finish;
}

void GameSystem::Pause() {
    _paused = true;
    uiMgr->ShowPause();
}

void GameSystem::Resume() {
    _paused = false;
    uiMgr->HidePause();
}

bool GameSystem::CanRestart() const {
    if (!gameMgr->isActive() || gameMgr->isInTransition()) return false;
    const Maze* maze = gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())];
    return maze && maze->IsActive();
}

void GameSystem::RestartLevel() {
    Resume();
    // Resume has already run, so a refused restart still closes the pause card.
    if (!CanRestart()) return;
    // Must come before InitGame: that reaches LevelMgr::Init, which saves the current score as the
    // new starting point and would overwrite the old one.
    gameMgr->levelMgr->RestoreLevelStart();
    InitGame(false);
}

void GameSystem::HandleBack() {
    if (uiMgr->isSettingsShown())
        uiMgr->HideSettings();
    else if (_paused)
        Resume();
    else
        Pause();
}

}  // namespace spinfall
