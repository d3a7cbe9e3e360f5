#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace spinfall {

// The consent scene's one decision. Choose() stores the player's answer through the advertising
// service (an acceptance also initialises it) and opens the game scene, either way. Only the first
// choice counts: a second tap before the scene has changed does nothing.
class ConsentChoice : public engine::Component {
public:
    // Set with the scene: when set (autoplay runs), the game opens by itself after this many seconds
    // and no choice is stored, since nobody made one; the next launch asks again.
    std::optional<float> autoSkipSeconds;

    void Choose(bool accepted);
    // Whether the game has been asked for, by a choice or by the autoplay skip.
    bool chosen() const { return _chosen; }

protected:
    void Start() override;
    void Update() override;

private:
    void OpenGame();

    double _shownAt = 0;  // s, game time
    bool _chosen = false;
};

}  // namespace spinfall
