/*
 * Sums incoming score increments and, each time the gate timer runs out, shows the sum as one
 * popup.
 */
#include "pool/ScoreIncrementDisplayMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Scene.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementOutput.h"

namespace spinfall {

void ScoreIncrementDisplayMgr::Init() {
    scoreIncrementPool->Init();
    _toAdd = 0;
    _tl = 0;
}

void ScoreIncrementDisplayMgr::AddIncrement(int32_t value) {
    // Added in 64 bits, so the sum cannot overflow before the clamp; a negative total becomes 0.
    const int64_t sum = static_cast<int64_t>(_toAdd) + value;
    _toAdd = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

void ScoreIncrementDisplayMgr::Update() {
    _tl -= time().deltaTime;
    if (_tl >= 0) return;
    if (_toAdd > 0) {
        // With the pool exhausted the increment is dropped: the score itself is already counted.
        if (auto* popup = scoreIncrementPool->GetPart<ScoreIncrementOutput>()) popup->Init(_toAdd);
        _toAdd = 0;
    }
    // Restarts with nothing pending too, so a later increment can wait up to 0.25 s.
    _tl = kGateSeconds;
}

}  // namespace spinfall
