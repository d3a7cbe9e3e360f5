#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Graphic;
}

namespace spinfall {

// The loading screen's busy sign: a ring of dots whose brightest dot goes round clockwise, the ones
// behind it fading out. It only changes the dots' alpha; their places are set with the scene.
class LoadingSpinner : public engine::Component {
public:
    std::vector<engine::Graphic*> dots;  // set with the scene, clockwise
    float turnSeconds = 1.0f;            // s for the brightest dot to go once round
    float minAlpha = 0.18f;              // the dimmest dot's alpha

protected:
    void Update() override;
};

}  // namespace spinfall
