#pragma once

#include "engine/core/Component.h"
#include "game/GameState.h"

namespace spinfall {

class GameMgr;
class UIMgr;

// Holds the game's top-level state, makes the start-up calls to the advertising and leaderboard
// services, starts levels and routes rotation input to the level flow.
class GameSystem : public engine::Component {
public:
    // Set with the scene.
    GameMgr* gameMgr = nullptr;
    UIMgr* uiMgr = nullptr;

    GameState GetGameState() const { return _gameState; }
    // Sets up a new level in the home state. The flag is kept for callers; it changes nothing.
    void InitGame(bool isContinue);
    // A rotation input: the first one of a level switches home to game.
    void HandleDelta(float delta);
    void FinishGame(bool isSuccess);

protected:
    void Start() override;

private:
    GameState _gameState = GameState::home;
};

}  // namespace spinfall
