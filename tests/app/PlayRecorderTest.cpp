#include "app/PlayRecorder.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "fakes/RecordingServices.h"
#include "game/LevelMgr.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

// Level 1 played by the autoplay through the touch path, watched by the recorder: the report and the
// trace say what happened in each maze.
class PlayRecorderTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::AdService>(&fakes.ads);
        services.Set<engine::LeaderboardService>(&fakes.leaderboard);
    }

    engine::MemorySettings settings;
    engine::Input input;
    engine::fakes::RecordingServices fakes;
};

TEST_F(PlayRecorderTest, ReportsEveryMazeOfAPlayedLevel) {
    // Named for this process, so that test runs side by side do not share it.
    const std::string tracePath = ::testing::TempDir() + "/trace_" + std::to_string(::getpid()) + ".jsonl";
    PlayRecorder::Options options;
    options.lastLevel = 1;
    options.tracePath = tracePath;
    PlayRecorder recorder(options);
    GameSceneSettings game;
    game.levelOverride = 1;
    game.autoplay = true;
    game.onBuilt = [&](engine::Scene& scene) { recorder.Attach(scene); };
    Load([&](engine::Scene& s) { BuildGameScene(s, game); }, GameSceneSettings::kName);
    for (int frame = 0; frame < 60 * 200 && !recorder.finished(); ++frame) {
        input.BeginFrame();
        StepFrames(1);
    }
    ASSERT_TRUE(recorder.finished());

    const nlohmann::json report = nlohmann::json::parse(recorder.ReportJson());
    ASSERT_EQ(report["levels"].size(), 1u);
    const nlohmann::json& level = report["levels"][0];
    EXPECT_EQ(level["level"], 1);
    EXPECT_GE(level["score"].get<int>(), 300);  // 100 balls at 1 point in each of three mazes
    ASSERT_EQ(level["subLevels"].size(), 3u);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const nlohmann::json& maze = level["subLevels"][static_cast<size_t>(s)];
        EXPECT_EQ(maze["subLevel"], s);
        EXPECT_GE(maze["exited"].get<int>(), 98);
        EXPECT_GT(maze["seconds"].get<double>(), 0.5);
        EXPECT_EQ(maze["wallCrossings"], 0);
        EXPECT_EQ(maze["stuck"], false);
        EXPECT_TRUE(maze["perfect"].is_boolean());
    }
    EXPECT_GT(report["physicsMs"]["median"].get<double>(), 0.0);
    EXPECT_GE(report["physicsMs"]["p99"].get<double>(), report["physicsMs"]["median"].get<double>());

    // The trace: a line per second of each maze, the first with every ball, in the maze's frame.
    std::ifstream trace(tracePath);
    std::string line;
    ASSERT_TRUE(std::getline(trace, line));
    const nlohmann::json first = nlohmann::json::parse(line);
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["subLevel"], 0);
    EXPECT_EQ(first["t"], 0.0);
    ASSERT_EQ(first["balls"].size(), 100u);
    for (const auto& ball : first["balls"]) EXPECT_LT(std::abs(ball[2].get<float>()), 2.0f);
    int lines = 1;
    while (std::getline(trace, line)) ++lines;
    EXPECT_GE(lines, 3);
}

}  // namespace
}  // namespace spinfall
