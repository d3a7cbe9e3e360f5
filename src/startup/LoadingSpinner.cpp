#include "startup/LoadingSpinner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace spinfall {

void LoadingSpinner::Update() {
    if (dots.empty() || turnSeconds <= 0) return;
    const float count = static_cast<float>(dots.size());
    const float turns = static_cast<float>(std::fmod(time().time / turnSeconds, 1.0));
    const float head = turns * count;  // the brightest place, in dots from dot 0
    for (size_t i = 0; i < dots.size(); ++i) {
        // How far dot i trails the head, in [0, count).
        const float behind = std::fmod(head - static_cast<float>(i) + count, count);
        dots[i]->color.a = minAlpha + (1.0f - minAlpha) * (1.0f - behind / count);
    }
}

}  // namespace spinfall
