#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace spinfall {

class Pool;

// Turns the score increments of leaving balls into floating popups, at most one per 0.025 s; an
// increment that arrives while the gate is closed replaces the pending one.
class ScoreIncrementDisplayMgr : public engine::Component {
public:
    static constexpr float kGateSeconds = 0.025f;

    Pool* scoreIncrementPool = nullptr;  // set with the scene

    // Takes every popup back and drops what is pending.
    void Init();
    void AddIncrement(int32_t value) { _toAdd = value; }

    int32_t pending() const { return _toAdd; }

protected:
    void Update() override;

private:
    int32_t _toAdd = 0;
    float _tl = 0;
};

}  // namespace spinfall
