#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsSettings.h"

namespace spinfall {

// Everything the game scene sets: pool sizes, layout, looks and physics tuning of the pieces.
struct GameSceneSettings {
    static constexpr const char* kName = "SampleScene";

    int32_t wallPoolSize = 900;   // pieces per maze; the largest maze needs 391 (hand-made) or fewer
    int32_t ballPoolSize = 1100;  // two mazes of 500 balls are in use during a transition
    int32_t popupPoolSize = 50;   // about 41 popups are in the air at most
    int32_t celebrationPoolSize = 200;

    // The keepers overlap the walls in depth (walls reach 2.5 out of the maze plane, the keepers'
    // inner faces stand at 2): a ball pressed into a keeper by the crowd still meets the walls, and
    // one pressed past a wall's edge is still nearer the keeper's inner face than its outer one.
    float keeperDepth = 3.0f;  // centre of the front and back keepers from the maze plane
    float keeperThickness = 2.0f;
    float keeperSize = 46.0f;  // covers the outer ring with room to spare

    engine::Color backgroundTop{0.93f, 0.95f, 1.0f, 1.0f};  // the loading screen's gradient, with the next
    engine::Color backgroundBottom{0.74f, 0.80f, 0.97f, 1.0f};  // shown when there is no background picture
    engine::Color markerColor{1.0f, 1.0f, 1.0f, 1.0f};          // the plate behind the maze in play
    float markerRadius = 12.0f;  // the smallest plate; it grows to hold the level's widest maze
    engine::Color textColor{0.12f, 0.14f, 0.30f, 1.0f};

    // Balls and their springs; the rest of the physics keeps the world's defaults.
    engine::PhysicsSettings physics = DefaultPhysics();
    static engine::PhysicsSettings DefaultPhysics();

    std::optional<int32_t> levelOverride;  // play this level instead of the stored one
    bool autoplay = false;                 // the game plays itself
    int32_t ballSeed = 0;                  // Maze::ballSeed of every maze
    // Called with the scene once it is built: tools that watch play hook themselves in here.
    std::function<void(engine::Scene&)> onBuilt;
};

// Builds the game scene: camera, light and background, the three stacked mazes with their pools and
// keepers, the level flow and its managers, and the UI (start, game and finish screens, the perfect
// banner, score popups and the finish celebration).
void BuildGameScene(engine::Scene& scene, const GameSceneSettings& settings);

}  // namespace spinfall
