#pragma once

#include <cstdint>

namespace spinfall {

// The game's top-level state; it gates the menus and the touch input.
enum class GameState : int32_t {
    home = 0,    // a level is set up and the start menu shows; no drag has come yet
    game = 1,    // the player has dragged at least once in this level
    finish = 2,  // the level is complete and the finish menu shows
};

}  // namespace spinfall
