#pragma once

#include "engine/core/Component.h"

namespace spinfall {

class ConsentChoice;

// The consent scene's two buttons. Like every game button, each wires its HandleClick to the Button
// on its own object when it starts, and hands the player's answer to the scene's ConsentChoice.
class ConsentAcceptButton : public engine::Component {
public:
    ConsentChoice* choice = nullptr;  // set with the scene
    void HandleClick();

protected:
    void Start() override;
};

class ConsentDeclineButton : public engine::Component {
public:
    ConsentChoice* choice = nullptr;  // set with the scene
    void HandleClick();

protected:
    void Start() override;
};

}  // namespace spinfall
