#pragma once

#include "engine/core/Component.h"

namespace spinfall {

class GameMgr;
class GameSystem;

// Plays the game by itself, for demos and for measuring the physics of real play: it turns the maze
// at a steady speed and reverses every few seconds (a constant spin leaves balls pinned to the walls;
// reversing empties a maze), and on the finish screen it presses the continue control.
class Autoplay : public engine::Component {
public:
    static constexpr float kSpinDegreesPerSecond = 240.0f;
    static constexpr float kReverseSeconds = 2.5f;
    static constexpr float kContinueDelaySeconds = 0.8f;

    // Set with the scene.
    GameSystem* gameSystem = nullptr;
    GameMgr* gameMgr = nullptr;

protected:
    void Update() override;

private:
    float _clock = 0;
    float _finishWait = 0;
};

}  // namespace spinfall
