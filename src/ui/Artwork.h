#pragma once

#include <vector>

#include "engine/render/UiDrawList.h"

namespace spinfall {

// The pictures the game draws itself, made once per run on first use and kept for the whole run (so
// any scene may point its sprites and images at them).
class Artwork {
public:
    static constexpr int kBackgroundSize = 512;  // pixels; square, cropped to the screen's shape
    static constexpr int kIconSize = 128;
    static constexpr int kFingerSize = 256;

    // Calm background pictures: soft gradients with hills, waves, dunes, bubbles, clouds and stars,
    // light enough that the maze on its white plate and the dark header text stay easy to read.
    static const std::vector<const engine::UiImage*>& BackgroundPictures();

    // A pointing hand with a tap ring at its fingertip, drawn dark-outlined white. The fingertip is at
    // kFingertip (fractions of the picture, from its bottom-left corner), to use as the UI pivot.
    static const engine::UiImage& Finger();
    static constexpr float kFingertipX = 0.43f, kFingertipY = 0.86f;

    // White icons on transparent, to be tinted by the image's colour.
    static const engine::UiImage& Gear();
    static const engine::UiImage& Podium();
    static const engine::UiImage& PauseBars();
    static const engine::UiImage& Cross();
};

}  // namespace spinfall
