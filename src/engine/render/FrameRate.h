#pragma once

namespace engine {

// The frame rate the app aims for when the display gives no vsync (or a faster one). The app owns one
// and registers it as a service; a scene may ask for another rate through it.
struct FrameRateTarget {
    int framesPerSecond = 60;

    // Seconds per frame; 0 (no pacing) for a rate of 0 or below.
    double FrameSeconds() const { return framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0; }
};

}  // namespace engine
