#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class MeshRenderer;
}

namespace spinfall {

class GameMgr;
class HintPlanner;
class Maze;

// Shows the leg that the hint planner offers as an arrow along the rim of the maze in play: it starts
// at the top of the rim and runs as far round as the maze is still to turn, counter-clockwise or
// clockwise, with its head where the turn ends; a bright band runs along it from tail to head at the
// pace of the turn. It shrinks as the player turns, and the hint ends once the maze has turned that
// far (within kDoneDegrees, or past it) or kShowSeconds have passed. While an advert card is up the
// arrow waits under it, and its time does not run.
//
// The arrow is drawn in the world, in front of the maze's walls and just outside its outermost one,
// so the camera that frames the maze frames the arrow too, on every window shape.
class HintArrow : public engine::Component {
public:
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kDoneDegrees = 3.0f;
    static constexpr float kMinShownDegrees = 12.0f;  // a short turn still gets an arrow a head long
    static constexpr float kRimGap = 0.9f;            // world units outside the outermost wall
    static constexpr float kThickness = 0.7f;         // world units
    static constexpr float kOutline = 0.16f;          // world units of dark rim around it
    static constexpr float kDepth = -2.9f;            // z of the arrow: the walls' fronts stand at -2.5
    static constexpr float kHeadLength = 1.9f;        // world units
    static constexpr float kBandDegrees = 10.0f;      // the bright band's length

    // Set with the scene.
    HintPlanner* planner = nullptr;
    GameMgr* gameMgr = nullptr;
    // The pieces: the arc's segments and the head's two strokes, each with a dark piece behind it
    // (`outlines`, the same count and order); hidden while no hint shows.
    std::vector<engine::MeshRenderer*> segments;
    std::vector<engine::MeshRenderer*> outlines;
    engine::Color color{1.0f, 0.52f, 0.08f, 1.0f};
    engine::Color bandColor{1.0f, 0.92f, 0.45f, 1.0f};
    engine::Color outlineColor{0.12f, 0.14f, 0.30f, 1.0f};

    // What the arrow shows now: whether it is up, the turn still to go (degrees, counter-clockwise
    // positive) and the pace of the turn (degrees per second).
    bool shown() const { return _shown; }
    float remainingDegrees() const { return _remaining; }
    float pace() const { return _pace; }
    // The shown arc's radius (world units) and the number of hints shown so far.
    float radius() const { return _radius; }
    int hintsShown() const { return _hintsShown; }

protected:
    void Update() override;

private:
    void Hide();
    void Draw(const Maze& maze, float degrees);
    // Places piece i (and its outline) as a stroke from a to b in the world.
    void Stroke(size_t i, glm::vec3 a, glm::vec3 b, const engine::Color& c);
    float OuterRadius(const Maze& maze);

    bool _shown = false;
    bool _open = false;  // a leg is being shown (its time runs while no advert is up)
    float _shownFor = 0;
    float _startSign = 0;
    float _remaining = 0;
    float _pace = 0;
    float _radius = 0;
    float _bandPhase = 0;
    int _hintsShown = 0;
    const Maze* _radiusMaze = nullptr;
    int32_t _radiusLevel = -1;
};

}  // namespace spinfall
