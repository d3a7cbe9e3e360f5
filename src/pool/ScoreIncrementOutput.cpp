/*
 * Animates one score label: Init sets the text and restarts the clock, Update advances it, and
 * both draw through UpdData.
 */
#include "pool/ScoreIncrementOutput.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/random/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace spinfall {

void ScoreIncrementOutput::Awake() {
    _text = gameObject().GetComponent<engine::Text>();
    _rect = gameObject().GetComponent<engine::RectTransform>();
}

void ScoreIncrementOutput::Init(int32_t value) {
    if (_text) _text->text = std::string("+").append(std::to_string(value));
    // Makes CanRemove() false again; a reused popup would otherwise go back at the pool's next
    // scan.
    _tl = 0;
    _ox = static_cast<float>(engine::Random::Range(-20, 20));
    UpdData(0);
}

void ScoreIncrementOutput::Update() {
    _tl += time().deltaTime;
    // The clock runs past 1 for CanRemove(); drawn unclamped, alpha would turn negative.
    UpdData(std::min(_tl, 1.0f));
}

void ScoreIncrementOutput::UpdData(float t) {
    if (_rect) _rect->anchoredPosition = {_ox, 400 * t - 1150};
    float alpha = 1;
    // Half opaque at t = 0.1 and again at t = 0.9.
    if (t < 0.2f) alpha = 5 * t;
    if (t > 0.8f) alpha = (t - 0.8f) * -5 + 1;
    if (_text) _text->color = {1, 1, 1, alpha};
}

}  // namespace spinfall
