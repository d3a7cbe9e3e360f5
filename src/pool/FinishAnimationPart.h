#pragma once

#include <cstdint>

#include "pool/IPoolable.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace spinfall {

// One piece of the finish celebration: flies in a straight line at its own speed and angle, spins,
// and goes back to its pool two seconds after launch.
class FinishAnimationPart : public IPoolable {
public:
    static constexpr float kFlightSeconds = 2.0f;

    // dir +1 flies to the right, -1 to the left.
    void Init(int32_t dir);
    bool CanRemove() override { return _tl < 0; }

    float power() const { return _power; }
    float angle() const { return _angle; }
    int32_t dir() const { return _dir; }
    float timeLeft() const { return _tl; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _tl = 0;
    float _power = 0;
    float _angle = 0;  // radians above the horizontal
    int32_t _dir = 1;
    float _rotation = 0;  // degrees about the viewer-facing axis
    engine::Image* _image = nullptr;
    engine::RectTransform* _rect = nullptr;
};

}  // namespace spinfall
