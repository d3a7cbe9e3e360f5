#pragma once

#include "engine/core/Component.h"

namespace spinfall {

class Pool;

// Launches the finish celebration: 100 pieces from the bottom-left corner flying right and 100 from
// the bottom-right corner flying left.
class FinishAnimationMgr : public engine::Component {
public:
    static constexpr int kPiecesPerCorner = 100;

    Pool* finishAnimationParts = nullptr;  // set with the scene

    void Init();
};

}  // namespace spinfall
