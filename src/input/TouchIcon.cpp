/*
 * Folds a two-second clock into a triangle wave and maps it to a parabola from (200, -700) to
 * (500, -500) and back.
 */
#include "input/TouchIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace spinfall {

void TouchIcon::Start() {
    t = 0;
    UpdatePosition();
}

void TouchIcon::Update() {
    t += time().deltaTime;
    if (t > 2) t -= 2;
    UpdatePosition();
}

void TouchIcon::UpdatePosition() {
    float a = t;
    // At t = 1.5, a is 0.5, giving (350, -650).
    if (a > 1) a = 2 - a;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {300 * a + 200, 200 * a * a - 700};
}

}  // namespace spinfall
