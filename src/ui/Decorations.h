#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/random/Random.h"

namespace engine {
class GameObject;
class SpriteRenderer;
struct UiImage;
}  // namespace engine

namespace spinfall {

// Sweeps its object (the scene's light) from side to side: it holds at -30 degrees of yaw, turns to
// +30 over most of half a cycle, holds, and turns back, under a fixed tilt of 50 degrees.
class BackgroundLight : public engine::Component {
public:
    static inline float intervalLength = 12.0f;  // s, one cycle; shared by every instance

    // The yaw in degrees at clock `tl` (seconds in [0, intervalLength]).
    static float Yaw(float tl);
    void UpdateTransform();
    float clock() const { return _tl; }

protected:
    void Start() override { UpdateTransform(); }
    void Update() override;

private:
    float _tl = 0;
};

// Shows a background picture picked at random from `animalDescriptions` on `sp`, when the scene
// starts and on every Changebg (a new game). The picks come from a generator of its own, seeded from
// the clock, so they never disturb the seeded level layouts. With no pictures the sprite shows
// nothing and the camera's plain colour stays.
class change_mat : public engine::Component {
public:
    // Set with the scene.
    engine::SpriteRenderer* sp = nullptr;
    std::vector<const engine::UiImage*> animalDescriptions;

    // Virtual so that a test can record when it is called.
    virtual void Changebg();

protected:
    void Start() override { Changebg(); }

private:
    engine::RandomGenerator* _rand = &engine::ClockRandom();
};

// Hides `adbtn` while its own object is shown, and shows it again when its own object is hidden.
class eneble_false : public engine::Component {
public:
    engine::GameObject* adbtn = nullptr;  // set with the scene

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Asks for 60 frames per second when the scene starts.
class framerate : public engine::Component {
public:
    static constexpr int kFramesPerSecond = 60;

protected:
    void Start() override;
};

}  // namespace spinfall
