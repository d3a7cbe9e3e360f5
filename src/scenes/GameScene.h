#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace spinfall {

// Everything the game scene sets: pool sizes, layout, looks and physics tuning of the pieces.
struct GameSceneSettings {
    static constexpr const char* kName = "SampleScene";

    int32_t wallPoolSize = 900;   // pieces per maze; the largest maze needs 391 (hand-made) or fewer
    int32_t ballPoolSize = 1100;  // two mazes of 500 balls are in use during a transition
    int32_t popupPoolSize = 50;   // about 41 popups are in the air at most
    int32_t celebrationPoolSize = 200;

    float keeperDepth = 3.0f;  // centre of the front and back keepers from the maze plane
    float keeperThickness = 1.0f;
    float keeperSize = 46.0f;  // covers the outer ring with room to spare

    engine::Color backgroundBottom{0.74f, 0.80f, 0.97f, 1.0f};  // shown when there is no background picture
    engine::Color markerColor{1.0f, 1.0f, 1.0f, 1.0f};          // the plate behind the maze in play
    float markerRadius = 12.0f;  // the smallest plate; it grows to hold the level's widest maze
    engine::Color textColor{0.12f, 0.14f, 0.30f, 1.0f};

    std::optional<int32_t> levelOverride;  // play this level instead of the stored one
    bool autoplay = false;                 // the game plays itself
};

// Builds the game scene: camera, light and background, the three stacked mazes with their pools and
// keepers, the level flow and its managers, and the UI (start, game and finish screens, the perfect
// banner, score popups and the finish celebration).
void BuildGameScene(engine::Scene& scene, const GameSceneSettings& settings);

}  // namespace spinfall
