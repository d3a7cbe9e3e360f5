#include "planner/Autoplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

class AutoplayTest : public testing::SceneFixture {
protected:
    // The targets the autoplay gave the first maze of level 41, frame by frame, on a screen.
    std::vector<float> Targets(glm::ivec2 screenSize, int frames) {
        input = engine::Input{};  // no finger left down by the run before
        input.SetScreenSize(screenSize);
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        GameSceneSettings game;
        game.autoplay = true;
        game.levelOverride = 41;
        Load([game](engine::Scene& s) { BuildGameScene(s, game); }, GameSceneSettings::kName);
        const Maze& maze = *scene().FindFirst<GameMgr>()->mazes[0];
        std::vector<float> targets;
        for (int i = 0; i < frames; ++i) {
            input.BeginFrame();
            StepFrames(1);
            targets.push_back(maze.targetRotation());
        }
        return targets;
    }

    engine::MemorySettings settings;
    engine::Input input;
};

// The demo plays the same game on every window shape: the very same turns, to the last bit.
TEST_F(AutoplayTest, PlaysTheSameTurnsOnEveryWindowShape) {
    const std::vector<float> portrait = Targets({1080, 1920}, 400);
    ASSERT_NE(portrait.back(), 0.0f) << "the autoplay turned the maze";
    for (const glm::ivec2 shape : {glm::ivec2{1920, 1080}, glm::ivec2{360, 640}, glm::ivec2{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        EXPECT_EQ(Targets(shape, 400), portrait);
    }
}

}  // namespace
}  // namespace spinfall
