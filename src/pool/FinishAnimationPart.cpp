/*
 * Flies one celebration piece: Init draws its colour, speed and angle and restarts the clock, then
 * Update moves and spins it until the time drops below zero and CanRemove lets the pool take it
 * back.
 */
#include "pool/FinishAnimationPart.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/random/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace spinfall {

void FinishAnimationPart::Awake() {
    _image = gameObject().GetComponent<engine::Image>();
    _rect = gameObject().GetComponent<engine::RectTransform>();
}

void FinishAnimationPart::Init(int32_t dir) {
    const float hue = engine::Random::Range(0.0f, 1.0f);
    if (_image) _image->color = engine::HSVToRGB(hue, 1, 1);
    _tl = kFlightSeconds;
    _dir = dir;
    _power = static_cast<float>(engine::Random::Range(1500, 4000));
    _angle = static_cast<float>(engine::Random::Range(20, 70)) * engine::kDeg2Rad;
    // Clears the turn left over from an earlier flight.
    _rotation = 0;
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (_image) _image->rotation = 0;
}

void FinishAnimationPart::Update() {
    const float dt = time().deltaTime;
    // At power 2000, 30 degrees and dir -1, a 0.02 second frame moves the piece about 34.6 left
    // and 20 up.
    const glm::vec3 step =
        glm::vec3(std::cos(_angle) * static_cast<float>(_dir), std::sin(_angle), 0.0f) * _power * dt;
    if (_rect) _rect->anchoredPosition += glm::vec2(step);
    _tl -= dt;
    // Faster pieces spin faster: power 2000 turns at 200 degrees per second, negative when flying
    // right and positive when flying left.
    _rotation += (_power / -10.0f) * dt * static_cast<float>(_dir);
    transform().SetLocalEulerAngles({0.0f, 0.0f, _rotation});
    if (_image) _image->rotation = _rotation;  // UI layout ignores the transform's turn; the image draws it
}

}  // namespace spinfall
