#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace spinfall {

// A player who plays only by the hints (--hint-player), to show what the hint is worth: it sees what
// a person sees (the buttons shown, the hint arrow, the balls leaving the maze in play) and acts
// through the same finger events as a person, fed into the input before the frame like a script's.
// It never plans: once no ball has left the maze in play for kAskAfterSeconds (counted from when the
// maze came into play), it taps the hint button; kReactionSeconds after the arrow shows, it circles
// its finger the way the arrow points, at the arrow's pace (at most kMaxDegreesPerSecond of maze
// rotation), for as far as the arrow reached when it began, then lifts the finger. It starts play
// with a short drag, skips an advert card once it can and moves on from the finish screen.
class HintPlayer {
public:
    static constexpr double kAskAfterSeconds = 5.0;
    static constexpr double kReactionSeconds = 0.5;
    static constexpr float kMaxDegreesPerSecond = 90.0f;
    static constexpr double kGiveUpSeconds = 3.0;  // a hint that has not shown by then is asked again
    static constexpr double kMoveSeconds = 0.3;    // from lifting the finger off the maze to a tap
    static constexpr double kFinishDelaySeconds = 0.8;
    static constexpr double kLookSeconds = 0.5;  // on the start screen before the first drag

    // Called once a frame with the scene in play and the game clock (seconds), before the frame's
    // input reaches the UI and the game.
    void Feed(engine::Scene& scene, engine::Input& input, double now);

    int hintsAsked() const { return _hintsAsked; }

private:
    enum class Phase { kLooking, kAsked, kTurning };
    // Moves the finger by this much maze rotation (degrees, counter-clockwise positive), putting it
    // down first where no UI takes hits.
    void Turn(engine::Scene& scene, engine::Input& input, float degrees);
    void Lift(engine::Input& input);
    glm::vec2 FingerPoint(const engine::Input& input) const;
    bool Tap(engine::Scene& scene, engine::Input& input, const char* id);

    const engine::Scene* _scene = nullptr;
    Phase _phase = Phase::kLooking;
    double _last = 0;      // the game clock at the last frame
    double _lastExit = 0;  // when a ball last left the maze in play, or it came into play
    const void* _maze = nullptr;
    size_t _balls = 0;
    double _askedAt = 0;
    double _arrowSeenAt = -1;
    float _turnLeft = 0;  // degrees still to turn, in the arrow's direction
    float _direction = 0;
    float _pace = 0;
    double _finishSeen = -1;
    double _homeSeen = -1;  // when the start screen came
    bool _fingerDown = false;
    double _liftedAt = -1;
    float _fingerAngle = 1.5707964f;  // radians from straight up toward the right
    int _hintsAsked = 0;
};

}  // namespace spinfall
