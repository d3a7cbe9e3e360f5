/*
 * Small scene helpers: a swaying light driven by a wrapping clock, a random background, an object
 * hidden while another is shown, and a frame rate request.
 */
#include "ui/Decorations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/FrameRate.h"
#include "engine/render/SpriteRenderer.h"

namespace spinfall {

float BackgroundLight::Yaw(float tl) {
    const float h = intervalLength * 0.5f;
    const float e = h * 0.1f;
    float tau = tl;
    if (tau > h) tau = intervalLength - tau;  // the clock folded into [0, h]
    if (tau < e) return -30.0f;
    if (tau < h - e) return (tau - e) * 60.0f / (h - 2 * e) - 30.0f;
    return 30.0f;
}

void BackgroundLight::UpdateTransform() {
    transform().SetLocalRotation(engine::Euler(50.0f, Yaw(_tl), 0.0f));
}

void BackgroundLight::Update() {
    _tl += time().deltaTime;
    // Subtracting keeps the overshoot, so the cycle does not drift.
    if (_tl > intervalLength) _tl -= intervalLength;
    UpdateTransform();
}

void change_mat::Changebg() {
    if (!sp) return;
    const auto n = static_cast<int32_t>(animalDescriptions.size());
    sp->sprite = n > 0 ? animalDescriptions[static_cast<size_t>(_rand->Range(0, n))] : nullptr;
}

void eneble_false::OnEnable() {
    if (adbtn) adbtn->SetActive(false);
}

void eneble_false::OnDisable() {
    if (adbtn) adbtn->SetActive(true);
}

void framerate::Start() {
    if (auto* target = scene().Service<engine::FrameRateTarget>()) target->framesPerSecond = kFramesPerSecond;
}

}  // namespace spinfall
