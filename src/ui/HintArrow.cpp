/*
 * Turns the planner's current leg into a curved arrow beside the maze, worked out anew each frame
 * from the turn still to go. Update decides whether a hint opens, waits, ends or is drawn; Draw
 * lays out the arc and head at the radius from OuterRadius, and Stroke places each piece together
 * with its outline. _open spans one leg from its first frame to its end, while _shown tells only
 * whether pieces are visible, so an advert can clear the second and leave the first.
 */
#include "ui/HintArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AdService.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "planner/HintPlanner.h"

namespace spinfall {

namespace {

constexpr float kStrokeDepth = 0.3f;       // world units, toward the camera
constexpr float kOutlineBehind = 0.2f;     // the dark piece stands this much farther from the camera
constexpr float kHeadSpread = 0.6108652f;  // 35 degrees, each stroke of the head from the arc's line
// The arc takes one segment for each started 4 degrees while there are enough of them; a longer
// arc stretches the segments instead.
constexpr float kDegreesPerSegment = 4.0f;

// Whether an advert card is up: the hint waits under it.
bool AdvertUp(engine::Scene& scene) {
    const auto* ads = dynamic_cast<const engine::LocalAdService*>(scene.Service<engine::AdService>());
    return ads && ads->IsInterstitialShowing();
}

}  // namespace

void HintArrow::Update() {
    if (!planner || !gameMgr) return;
    const std::optional<HintPlanner::Leg> leg = planner->leg();
    if (!leg) {
        _open = false;
        Hide();
        return;
    }
    // _open is left as it is, so a hint interrupted by a card resumes with its elapsed time and
    // band position and is not counted twice.
    if (AdvertUp(scene())) {
        Hide();
        return;
    }
    const Maze& maze = *gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())];
    _remaining = leg->toDegrees - maze.currentRotation();
    _pace = leg->degreesPerSecond;
    if (!_open) {
        _open = true;
        _shownFor = 0;
        _bandPhase = 0;
        // The opening direction is kept to notice an overshoot: a leg that opened at +40 and now
        // stands at -5 gives a negative product below and ends.
        _startSign = _remaining >= 0 ? 1.0f : -1.0f;
        ++_hintsShown;
    }
    _shownFor += time().deltaTime;
    // Turned far enough (or past it), or the player has let it be.
    if (std::abs(_remaining) <= kDoneDegrees || _remaining * _startSign < 0 || _shownFor >= kShowSeconds) {
        // The planner must drop the leg here: with _open cleared, a leg still on offer in the next
        // frame would open as a new hint.
        planner->EndLeg();
        _open = false;
        Hide();
        return;
    }
    _bandPhase += _pace * time().deltaTime;
    Draw(maze, _remaining);
}

void HintArrow::Hide() {
    if (!_shown) return;
    _shown = false;
    for (engine::MeshRenderer* piece : segments) piece->visible = false;
    for (engine::MeshRenderer* piece : outlines) piece->visible = false;
}

// Takes the wall corner farthest from the maze's centre and adds the gap. An unrotated 2 by 1 wall
// at (3, 0) has corners at (4, 0.5) and (4, -0.5), about 4.03 away, which gives 4.93. The result
// is reused until the maze or the level changes.
float HintArrow::OuterRadius(const Maze& maze) {
    const int32_t level = gameMgr->levelMgr ? gameMgr->levelMgr->GetLevel() : 0;
    if (_radiusMaze == &maze && _radiusLevel == level) return _radius;
    float outer = 0;
    for (const WallPiece& w : maze.PlacedWalls()) {
        const glm::vec2 half = 0.5f * glm::vec2(w.scale);
        const float a = w.rotationZ * engine::kDeg2Rad;
        const glm::vec2 x(std::cos(a), std::sin(a)), y(-x.y, x.x);
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f})
                outer =
                    std::max(outer, glm::length(glm::vec2(w.position) + sx * half.x * x + sy * half.y * y));
    }
    _radiusMaze = &maze;
    _radiusLevel = level;
    _radius = outer + kRimGap;
    return _radius;
}

void HintArrow::Draw(const Maze& maze, float degrees) {
    // The last two pieces are kept for the head. Both lists must match in length because Stroke
    // uses one index for the two.
    const size_t arcPieces = segments.size() >= 2 ? segments.size() - 2 : 0;
    if (arcPieces == 0 || outlines.size() != segments.size()) return;
    const float r = OuterRadius(maze);
    const glm::vec3 centre = maze.transform().position();
    const float sign = degrees >= 0 ? 1.0f : -1.0f;
    const float extent = std::max(std::abs(degrees), kMinShownDegrees);
    // A point of the rim, theta degrees counter-clockwise from the top.
    const auto rim = [&](float theta) {
        const float t = theta * engine::kDeg2Rad;
        return centre + glm::vec3(-std::sin(t) * r, std::cos(t) * r, kDepth);
    };

    const size_t used = std::clamp(static_cast<size_t>(std::ceil(extent / kDegreesPerSegment)),
                                   static_cast<size_t>(1), arcPieces);
    // The cycle is longer than the arc, so the band runs off the tip before it restarts: at 30
    // degrees the cycle is 40, and a phase of 45 puts the band at 5.
    const float band = extent > 0 ? std::fmod(_bandPhase, extent + kBandDegrees) : 0;
    for (size_t i = 0; i < arcPieces; ++i) {
        if (i >= used) {
            // An earlier, longer arc may have left these pieces visible.
            segments[i]->visible = outlines[i]->visible = false;
            continue;
        }
        const float from = extent * static_cast<float>(i) / static_cast<float>(used);
        const float to = extent * static_cast<float>(i + 1) / static_cast<float>(used);
        const float middle = 0.5f * (from + to);
        const bool bright = std::abs(middle - band) <= 0.5f * kBandDegrees;
        Stroke(i, rim(sign * from), rim(sign * to), bright ? bandColor : color);
    }
    // The head: two strokes back from the tip, either side of the arc's line there.
    const glm::vec3 tip = rim(sign * extent);
    const float t = sign * extent * engine::kDeg2Rad;
    // The direction of travel along the rim at the tip: at the very top a counter-clockwise arrow
    // points to (-1, 0).
    const glm::vec2 forward = sign * glm::vec2(-std::cos(t), -std::sin(t));
    for (size_t k = 0; k < 2; ++k) {
        const float spread = k == 0 ? kHeadSpread : -kHeadSpread;
        const glm::vec2 back(-(forward.x * std::cos(spread) - forward.y * std::sin(spread)),
                             -(forward.x * std::sin(spread) + forward.y * std::cos(spread)));
        Stroke(arcPieces + k, tip, tip + glm::vec3(back * kHeadLength, 0.0f), color);
    }
    _shown = true;
}

void HintArrow::Stroke(size_t i, glm::vec3 a, glm::vec3 b, const engine::Color& c) {
    const glm::vec3 along = b - a;
    // Each stroke runs a half thickness past both ends, so neighbours meet without a gap.
    const float length = glm::length(glm::vec2(along)) + kThickness;
    const float angle = std::atan2(along.y, along.x) * engine::kRad2Deg;
    const glm::vec3 middle = 0.5f * (a + b);
    engine::MeshRenderer* piece = segments[i];
    engine::Transform& t = piece->gameObject().transform();
    // World coordinates go in as local ones, so the pieces' parents must not move, turn or scale
    // them.
    t.SetLocalPosition(middle);
    t.SetLocalRotation(engine::Euler(0, 0, angle));
    t.SetLocalScale({length, kThickness, kStrokeDepth});
    piece->color = c;
    piece->visible = true;
    engine::MeshRenderer* rim = outlines[i];
    engine::Transform& o = rim->gameObject().transform();
    o.SetLocalPosition(middle + glm::vec3(0, 0, kOutlineBehind));
    o.SetLocalRotation(engine::Euler(0, 0, angle));
    o.SetLocalScale({length + 2 * kOutline, kThickness + 2 * kOutline, kStrokeDepth});
    rim->color = outlineColor;
    rim->visible = true;
}

}  // namespace spinfall
