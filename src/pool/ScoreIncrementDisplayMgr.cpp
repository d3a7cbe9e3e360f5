#include "pool/ScoreIncrementDisplayMgr.h"

#include "engine/core/Scene.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementOutput.h"

namespace spinfall {

void ScoreIncrementDisplayMgr::Init() {
    scoreIncrementPool->Init();
    _toAdd = 0;
    _tl = 0;
}

void ScoreIncrementDisplayMgr::Update() {
    _tl -= time().deltaTime;
    if (_tl >= 0) return;
    if (_toAdd > 0) {
        // With the pool exhausted the increment is dropped: the score itself is already counted.
        if (auto* popup = scoreIncrementPool->GetPart<ScoreIncrementOutput>()) popup->Init(_toAdd);
        _toAdd = 0;
    }
    _tl = kGateSeconds;
}

}  // namespace spinfall
