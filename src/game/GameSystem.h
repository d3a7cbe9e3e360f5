#pragma once

#include "engine/core/Component.h"
#include "game/GameState.h"

namespace spinfall {

class GameMgr;
class UIMgr;

// Holds the game's top-level state, makes the start-up calls to the advertising and leaderboard
// services, starts levels, routes rotation input to the level flow, and pauses: the pause card shows
// and the app holds the game clock still while isPaused() (see App.cpp).
class GameSystem : public engine::Component {
public:
    // Set with the scene.
    GameMgr* gameMgr = nullptr;
    UIMgr* uiMgr = nullptr;

    GameState GetGameState() const { return _gameState; }
    // Sets up a new level in the home state. The flag is kept for callers; it changes nothing.
    // Virtual so that a test can record when it is called.
    virtual void InitGame(bool isContinue);
    // A rotation input: the first one of a level switches home to game.
    void HandleDelta(float delta);
    void FinishGame(bool isSuccess);

    // The pause card. Pause also runs when the window loses focus; the player resumes from the card.
    void Pause();
    void Resume();
    bool isPaused() const { return _paused; }
    // Whether a restart is safe now: a maze is in play and the level flow is not between mazes.
    bool CanRestart() const;
    // Resumes and starts the level in play again from its first maze.
    void RestartLevel();
    // Escape or the phone's back button: closes the settings menu if it is open, else pauses or
    // resumes.
    void HandleBack();

protected:
    void Start() override;

private:
    GameState _gameState = GameState::home;
    bool _paused = false;
};

}  // namespace spinfall
