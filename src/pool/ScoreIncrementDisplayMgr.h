#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace spinfall {

class Pool;

// Turns the score increments of leaving balls into floating popups. A popup starts at most every
// kGateSeconds and shows the sum of the increments that came since the last one: when balls pour out
// by the dozen (hundreds of points each at high levels) the popups stay a readable column a fixed
// distance apart, rather than one per frame piled over each other.
class ScoreIncrementDisplayMgr : public engine::Component {
public:
    // A popup rises 400 units a second, so popups started this far apart stand 100 units apart,
    // more than a line of their text.
    static constexpr float kGateSeconds = 0.25f;

    Pool* scoreIncrementPool = nullptr;  // set with the scene

    // Takes every popup back and drops what is pending.
    void Init();
    // Adds to the pending sum (saturating: the sum only ever shows).
    void AddIncrement(int32_t value);

    int32_t pending() const { return _toAdd; }

protected:
    void Update() override;

private:
    int32_t _toAdd = 0;
    float _tl = 0;
};

}  // namespace spinfall
