#pragma once

#include <cstdint>

namespace engine {

// The game clock, advanced by the frame loop. All values are game time in seconds: it stops while
// the game is paused and never jumps by more than kMaxFrameTime per frame.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // s, one physics step
    static constexpr float kMaxFrameTime = 0.1f;     // s, a longer stall is cut to this (max 5 steps)

    double time = 0;       // s since the game started, at the current frame
    float deltaTime = 0;   // s, the current frame's duration after clamping
    double fixedTime = 0;  // s, game time up to which physics steps have run
    float fixedDeltaTime = kFixedDeltaTime;
    int64_t frameCount = 0;  // number of the current frame (1 for the first); between frames, the last one's
    int64_t fixedStepCount = 0;

    float Now() const { return static_cast<float>(time); }
};

}  // namespace engine
