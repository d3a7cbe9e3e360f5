#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "generators/BuildCommand.h"
#include "maze/WallBuilders.h"

namespace engine {
class GameObject;
}

namespace spinfall {

class Ball;
class LevelMgr;
class Pool;
class ScoreIncrementDisplayMgr;

// One rotating maze, one sub-level. It spins about its own z axis toward the player's target and
// tilts about x toward the level flow's target; every physics step it credits the balls that have
// fallen out of it and switches itself off when two or fewer are left.
//
// Orientation: the spin about z by _currentRotation comes first, then the tilt about x by
// _currentXRotation. Angles are in degrees, positive counter-clockwise as the camera sees it; spin
// angles are never wrapped.
class Maze : public engine::Component {
public:
    static constexpr float kSpinSpeed = 500.0f;  // degrees per second
    static constexpr float kTiltSpeed = 180.0f;  // degrees per second
    static constexpr float kExitDepth = 23.0f;   // a ball this far below the centre has left
    static constexpr int kMaxBalls = 500;
    static constexpr int kDoneBallsLeft = 2;

    // Set with the scene.
    Pool* mazeParts = nullptr;            // wall pieces; its object sits at the maze centre, under the maze
    Pool* ballsPool = nullptr;            // shared with the level flow
    engine::GameObject* balls = nullptr;  // new balls are placed under it
    engine::GameObject* frontKeeper = nullptr;
    engine::GameObject* backKeeper = nullptr;
    LevelMgr* levelMgr = nullptr;
    ScoreIncrementDisplayMgr* scoreIncrementDisplayMgr = nullptr;

    // The balls still inside, in creation order. Replaced, never edited in place.
    std::vector<Ball*> ballsList;
    // Another draw of the balls' depths at the start (0: the game's own), to try a player against
    // other starting crowds in the same mazes.
    int32_t ballSeed = 0;

    static int32_t ballMult;     // ball-count growth per block of five levels (times 5)
    static int32_t minBallsCnt;  // balls in the first levels

    // Resets the maze and builds the walls of level / sub-level (0 to 2).
    void Init(int32_t level, int32_t subLevel);
    void SetTargetXRotation(float value, bool isImmediate);
    // One unit of input is a quarter turn; the target stays within one turn of the current spin.
    void HandleDelta(float delta);
    bool IsActive() const { return _isActive; }
    float GetPerfectMultiplier() const { return _perfectMultiplier; }
    // Switches the keepers and every wall piece's collisions; the pieces stay visible.
    void TurnCollider(bool isEnabled);
    // Takes a finished maze out of play until the next Init: no collisions (walls and keepers) and
    // its walls no longer drawn.
    void Retire();
    // For tools that play many levels: gives up on a maze that cannot be finished, as if it were done
    // but with no score for the balls still inside.
    void Abandon() { _isActive = false; }
    // "angles_layers_minPath_True|False" of the last generated maze.
    std::string GetInfo() const;

    // Balls.
    static int32_t GetBallsCnt(int32_t level);
    void GenerateBalls();
    static engine::Color GetBallColorById(int32_t id);
    void CleanBalls();
    float GetFirstBallTime() const { return _firstBallTime; }

    // Wall builders: each places pieces from mazeParts in the current maze colour.
    void GenerateCircle(float radius, int32_t chainsCnt, std::vector<int32_t>& brokenChains, float depth);
    void GenerateLerp(float radius, float angleFrom, float angleTo, float depth);
    void GenerateBlock(float radius1, float radius2, float angle, float depth);
    void GenerateSegment(glm::vec2 point1, glm::vec2 point2, float depth, float additionalDepth);

    // The wall pieces in use as placed, in the maze's own frame (that of the builders and of
    // --dump-maze): what the autoplay and the play report read.
    std::vector<WallPiece> PlacedWalls() const;
    // A world point in the maze's own frame, as the maze is turned now.
    glm::vec3 ToMazeFrame(const glm::vec3& world) const;

    // Read-only views for tools and tests.
    float currentRotation() const { return _currentRotation; }
    float targetRotation() const { return _targetRotation; }
    float currentXRotation() const { return _currentXRotation; }
    float targetXRotation() const { return _targetXRotation; }
    int32_t ballsCnt() const { return _ballsCnt; }
    float ballsScale() const { return _ballsScale; }
    glm::vec3 ballsCentre() const { return _ballsCentre; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void GenerateLevel(int32_t level, int32_t subLevel);
    void PlacePieces(const std::vector<WallPiece>& pieces);
    void ScanExits();

    float _currentRotation = 0;
    float _targetRotation = 0;
    std::vector<Ball*> _remainingBalls;  // ScanExits' list, kept for its storage
    float _currentXRotation = 0;
    float _targetXRotation = 0;
    float _firstBallTime = -1;
    float _perfectMultiplier = 1;
    float _ballsScale = 1;
    glm::vec3 _ballsCentre{0.0f};
    bool _isActive = false;
    int32_t _ballsCnt = 0;
    int32_t _placementSeed = 0;  // of the balls' depths, the maze's own
    int32_t _angles = 0;
    int32_t _layers = 0;
    int32_t _minPath = 0;
    bool _isDeadEndPresent = false;
    bool _reportedPoolShortage = false;
};

}  // namespace spinfall
