#pragma once

#include <cstdint>

#include "pool/IPoolable.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace spinfall {

// A floating "+N" label: it rises 400 layout units in one second from 1150 below its parent, fading
// in and out, then goes back to its pool.
class ScoreIncrementOutput : public IPoolable {
public:
    void Init(int32_t value);
    bool CanRemove() override { return _tl > 1; }
    // Draws the popup at t seconds into its flight.
    void UpdData(float t);

protected:
    void Awake() override;
    void Update() override;

private:
    float _tl = 0;
    float _ox = 0;
    engine::Text* _text = nullptr;
    engine::RectTransform* _rect = nullptr;
};

}  // namespace spinfall
