#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace spinfall {

// Opens one screen of the game scene on the first frame, for screenshots and manual checks
// (--screen NAME): "start" (as it starts), "play" (the game menu, as after the first drag),
// "settings", "pause", "leaderboard", or "finish" (the real end of the level: the next level is
// stored, so use it with --data-dir).
class ShowScreen : public engine::Component {
public:
    static bool IsKnown(std::string_view name);
    std::string screen;

    // Whether the screen asked for is on screen now (the finish screen comes after the level's
    // end plays out, its button last).
    bool shown() const;

protected:
    void Update() override;

private:
    bool _done = false;
};

}  // namespace spinfall
