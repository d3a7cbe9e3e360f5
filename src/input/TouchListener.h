#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
}

namespace spinfall {

class GameSystem;
class UIMgr;

// The play input: a drag that circles the screen centre becomes a signed rotation delta, the swept
// angle in radians (positive counter-clockwise) amplified by the finger's distance from the centre.
// A drag that begins over UI does not count until the finger has left every UI element.
class TouchListener : public engine::Component {
public:
    // Set with the scene.
    GameSystem* gameSystem = nullptr;
    UIMgr* uiMgr = nullptr;
    engine::Canvas* raycaster = nullptr;  // the main canvas's hit test

    // One pointer sample in screen pixels, origin bottom-left.
    void HandlePoint(float px, float py);

protected:
    void Update() override;

private:
    bool OverUi(float px, float py) const;

    bool _isTouchDown = false;
    bool _ready = false;
    int64_t _fingerId = -1;  // the finger the drag follows
    float _lastTouchPositionX = 0;
    float _lastTouchPositionY = 0;
};

}  // namespace spinfall
