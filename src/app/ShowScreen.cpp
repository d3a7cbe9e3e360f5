/*
 * Opens the named screen once, on the first update, through the game's own calls, and then tells
 * whether it can be seen.
 */
#include "app/ShowScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/LeaderboardService.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "ui/UIMgr.h"

namespace spinfall {

bool ShowScreen::IsKnown(std::string_view name) {
    for (const char* known : {"start", "play", "settings", "pause", "leaderboard", "finish"})
        if (name == known) return true;
    return false;
}

bool ShowScreen::shown() const {
    if (!_done) return false;
    // The other screens count as shown once asked for; the end of a level takes time, so its
    // continue button must be visible.
    if (screen != "finish") return true;
    const auto* game = scene().FindFirst<GameSystem>();
    const engine::GameObject* button = game ? game->gameMgr->continueButton : nullptr;
    return game && game->GetGameState() == GameState::finish && button && button->activeInHierarchy();
}

void ShowScreen::Update() {
    if (_done) return;
    // Set before the game is looked up, so a scene without one is not tried again.
    _done = true;
    auto* game = scene().FindFirst<GameSystem>();
    if (!game) return;
    // A zero turn takes the game past its start menu without moving the maze.
    if (screen == "play") game->HandleDelta(0.0f);
    if (screen == "settings") game->uiMgr->ShowSettings();
    if (screen == "pause") {
        game->HandleDelta(0.0f);
        game->Pause();
    }
    if (screen == "leaderboard")
        if (auto* leaderboard = scene().Service<engine::LeaderboardService>()) leaderboard->ShowLeaderboard();
    if (screen == "finish") game->gameMgr->LevelChange();
}

}  // namespace spinfall
