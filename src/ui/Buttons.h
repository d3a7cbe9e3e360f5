#pragma once

#include "engine/core/Component.h"

namespace spinfall {

// The finish screen's button: hides the banner, shows an interstitial and starts the next level.
// Like every game button it wires its HandleClick to the Button on its own object when it starts.
class FinishButton : public engine::Component {
public:
    void HandleClick();

protected:
    void Start() override;
};

}  // namespace spinfall
