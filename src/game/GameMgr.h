#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace spinfall {

class FinishAnimationMgr;
class LevelMgr;
class Maze;
class Pool;
class ScoreIncrementDisplayMgr;
class UIMgr;

// The level flow: sets up the three stacked mazes of a level, hands rotation input to the maze in
// play, and when that maze has let its balls go, runs the sub-level finish: the perfect check, then
// either the slide down to the next maze or, after the third, the finish of the level.
class GameMgr : public engine::Component {
public:
    static constexpr int kMazeCount = 3;
    static constexpr int kMazeSpacing = 36;  // world units between maze centres

    // The palette rows and the colours of the current level (all zero before the first level).
    static engine::Color mazeColor;
    static engine::Color ballColor;

    // Set with the scene.
    LevelMgr* levelMgr = nullptr;
    std::array<Maze*, kMazeCount> mazes{};  // index 0 is the top maze, at height 0
    engine::GameObject* keeper = nullptr;   // marks the maze in play
    Pool* ballsPool = nullptr;
    UIMgr* uiMgr = nullptr;
    ScoreIncrementDisplayMgr* scoreIncrementDisplayMgr = nullptr;
    engine::Text* additionalBallsOutput = nullptr;
    engine::GameObject* continueButton = nullptr;
    FinishAnimationMgr* finishAnimationMgr = nullptr;

    // Sets up the level that levelMgr holds, the top maze in play.
    void Init();
    void HandleDelta(float delta);

    engine::Sequence FinishSubLevel();
    void CheckPerfect();
    engine::Sequence SubLevelTransition();
    engine::Sequence ShowFinishMenu();
    // Has the next level's mazes built while the finish card shows (PrepareLevelStep once a frame:
    // a worker thread builds them), so that the level starts without building any.
    engine::Sequence PrepareNextLevel();
    void LevelChange();

    bool isActive() const { return _isActive; }
    bool isInTransition() const { return _isInTransition; }
    // How many sub-levels earned the perfect bonus since the scene started (for tools).
    int32_t perfectCount() const { return _perfectCount; }
    int32_t curMaze() const { return _curMaze; }

    // The perfect bonus of a level, saturating at the int range.
    static int32_t PerfectBonus(int32_t level);
    // The perfect time window factor of a level (before the maze's own multiplier).
    static float PerfectWindow(int32_t level);

protected:
    void Update() override;

private:
    void PlaceCamera(glm::vec3 position);

    bool _isActive = false;
    bool _isInTransition = false;
    int32_t _perfectCount = 0;
    int32_t _curMaze = 0;
};

}  // namespace spinfall
