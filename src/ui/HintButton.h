#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "ui/Buttons.h"

namespace engine {
struct UiImage;
}

namespace spinfall {

class GameMgr;
class HintPlanner;

// The hint button of the play screen (a bulb beside the pause button). A press asks the hint planner
// for the next leg of the maze in play, which the hint arrow then shows; a press while a hint is
// being made or shown does nothing. Before every kAdvertEvery-th hint the house advert shows,
// through the advertising service (the hint waits under its card). After kPulseAfterSeconds with no
// ball out of the maze in play, and again after each further stretch as long, the button swells
// briefly, so that a stuck player sees it is there.
class HintButton : public GameButton {
public:
    static constexpr int kAdvertEvery = 3;
    static constexpr float kPulseAfterSeconds = 15.0f;
    static constexpr float kPulseSeconds = 0.8f;
    static constexpr float kPulseScale = 0.22f;  // the swell at its height, as a share of the size

    // Set with the scene.
    HintPlanner* planner = nullptr;
    GameMgr* gameMgr = nullptr;

    void HandleClick() override;

    int hintsAsked() const { return _hintsAsked; }
    int advertsShown() const { return _advertsShown; }
    int pulses() const { return _pulses; }
    bool pulsing() const { return _pulseLeft > 0; }

    // The bulb, white on transparent, to be tinted.
    static const engine::UiImage& Bulb();

protected:
    void Update() override;

private:
    int _hintsAsked = 0;
    int _advertsShown = 0;
    int _pulses = 0;
    float _pulseLeft = 0;
    float _noExitFor = 0;
    float _nextPulseAt = kPulseAfterSeconds;
    const void* _maze = nullptr;  // the maze in play at the last frame, and its balls
    size_t _balls = 0;
};

}  // namespace spinfall
