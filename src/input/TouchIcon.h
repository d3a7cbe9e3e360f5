#pragma once

#include "engine/core/Component.h"

namespace spinfall {

// The drag hint: moves its own UI element (a finger picture) back and forth along a curve, one second
// each way, while it is shown. Its clock stands still while it is hidden, and it reads no input.
class TouchIcon : public engine::Component {
public:
    float t = 0;  // s, the icon's clock, kept in [0, 2]

    // Places the icon for the present clock: out along the curve in the first second, back in the
    // second, in layout units relative to its parent.
    void UpdatePosition();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace spinfall
