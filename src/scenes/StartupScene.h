#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "game/Palette.h"
#include "scenes/GameScene.h"

namespace engine {
class GameObject;
}

namespace spinfall {

// The looks that the start-up and consent scenes share with the game: its background and text.
struct StartupLook {
    engine::Color backgroundTop = GameSceneSettings{}.backgroundTop;
    engine::Color backgroundBottom = GameSceneSettings{}.backgroundBottom;
    engine::Color textColor = GameSceneSettings{}.textColor;
    engine::Color accentColor = mapColors[0][kMazeColorColumn];  // the first levels' walls
};

// Everything the start-up scene sets: its look and the loading screen's layout.
struct StartupSceneSettings {
    static constexpr const char* kName = "Startup";

    StartupLook look;
    int spinnerDots = 10;
    float spinnerRadius = 92.0f;  // layout units
    float spinnerDotSize = 36.0f;
    std::optional<int32_t> levelOverride;  // the level that the first game scene plays (--level)
};

// Builds the start-up scene: the consent gate (GDPRHandler) and, while it waits for the region
// answer, a plain loading screen: the game's name, a ring of dots going round, "Loading...".
void BuildStartupScene(engine::Scene& scene, const StartupSceneSettings& settings);

// The background of the start-up and consent scenes: the game's gradient behind a full-screen
// canvas. Returns the canvas's object, the parent of the scene's UI.
engine::GameObject& BuildStartupBackdrop(engine::Scene& scene, const StartupLook& look);

}  // namespace spinfall
