#include "game/GameMgr.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "fakes/RecordingServices.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "game/Palette.h"
#include "maze/Ball.h"
#include "maze/LevelCatalogue.h"
#include "maze/Maze.h"
#include "pool/Pool.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/UIMgr.h"

namespace spinfall {
namespace {

// The real game scene, headless, with stored settings in memory and recording service fakes.
class GameMgrTest : public testing::SceneFixture {
protected:
    void Build(int storedLevel = 1) {
        settings.SetInt(LevelMgr::kLevelKey, storedLevel);
        settings.SetImmediateKeys({LevelMgr::kLevelKey});
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::AdService>(&fakes.ads);
        services.Set<engine::LeaderboardService>(&fakes.leaderboard);
        Load([](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); }, GameSceneSettings::kName);
        engine::GameObject* holder = scene().FindWithTag("GameSystem");
        gameSystem = holder->GetComponent<GameSystem>();
        gameMgr = holder->GetComponent<GameMgr>();
        levelMgr = holder->GetComponent<LevelMgr>();
        uiMgr = holder->GetComponent<UIMgr>();
    }

    Maze& maze(int i) const { return *gameMgr->mazes[static_cast<size_t>(i)]; }
    glm::vec3 CameraPosition() { return scene().FindWithTag("MainCamera")->transform().position(); }

    // Puts every ball still inside maze i far below it: the maze is empty at its next physics step.
    void EmptyMaze(int i) {
        for (Ball* ball : maze(i).ballsList) ball->transform().SetPosition({0, -36.0f * i - 30.0f, 0});
    }
    // Runs frames until the level flow is back in play on maze c (or the level is done).
    void WaitForMaze(int c) {
        for (int frame = 0; frame < 600 && (gameMgr->curMaze() != c || gameMgr->isInTransition()); ++frame)
            StepFrames(1);
    }

    engine::MemorySettings settings;
    engine::Input input;
    engine::fakes::RecordingServices fakes;
    GameSystem* gameSystem = nullptr;
    GameMgr* gameMgr = nullptr;
    LevelMgr* levelMgr = nullptr;
    UIMgr* uiMgr = nullptr;
};

TEST_F(GameMgrTest, StartUpSetsUpTheLevelAndCallsTheServicesInOrder) {
    Build();
    EXPECT_EQ(fakes.calls,
              (std::vector<std::string>{"Initialize", "ShowBanner(bottom, screen-width)", "Authenticate"}));
    EXPECT_EQ(gameSystem->GetGameState(), GameState::home);
    EXPECT_TRUE(uiMgr->startMenu->activeSelf());
    EXPECT_FALSE(uiMgr->gameMenu->activeSelf());
    EXPECT_EQ(levelMgr->levelOutput->text, "Level 1");

    EXPECT_EQ(maze(0).ballsList.size(), 100u);
    EXPECT_TRUE(maze(0).IsActive());
    EXPECT_EQ(maze(0).currentXRotation(), 0);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(maze(i).ballsList.empty());
        EXPECT_FALSE(maze(i).mazeParts->used.empty());
        EXPECT_EQ(maze(i).currentXRotation(), 90);
    }
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 5, -60));
    EXPECT_EQ(gameMgr->keeper->transform().position(), glm::vec3(0));
    EXPECT_EQ(GameMgr::mazeColor, mapColors[0][kMazeColorColumn]);
}

TEST_F(GameMgrTest, FirstDragStartsTheGameAndTransitionsDropInput) {
    Build();
    gameSystem->HandleDelta(0.5f);
    EXPECT_EQ(gameSystem->GetGameState(), GameState::game);
    EXPECT_TRUE(uiMgr->gameMenu->activeSelf());
    EXPECT_EQ(maze(0).targetRotation(), 45);
    gameSystem->HandleDelta(0.5f);
    EXPECT_EQ(gameSystem->GetGameState(), GameState::game);

    EmptyMaze(0);
    StepFrames(2);
    ASSERT_TRUE(gameMgr->isInTransition());
    const float target = maze(0).targetRotation();
    gameSystem->HandleDelta(1);
    EXPECT_EQ(maze(0).targetRotation(), target);
    EXPECT_EQ(maze(1).targetRotation(), 0);

    gameSystem->FinishGame(false);
    gameSystem->FinishGame(false);
    EXPECT_EQ(gameSystem->GetGameState(), GameState::finish);
    EXPECT_TRUE(uiMgr->finishMenu->activeSelf());
}

TEST_F(GameMgrTest, WholeLevelPlaysThroughAndStoresTheNextLevelAtOnce) {
    Build(5);
    EXPECT_EQ(maze(0).ballsCnt(), 100);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        WaitForMaze(c);
        ASSERT_EQ(gameMgr->curMaze(), c);
        EXPECT_EQ(CameraPosition(), glm::vec3(0, 5 - 36 * c, -60));
        EXPECT_TRUE(maze(c).IsActive());
        EmptyMaze(c);
        StepFrames(2);  // at least one physics step
        EXPECT_FALSE(maze(c).IsActive());
    }
    // The finish sequence stores level 6 before the finish menu shows.
    StepFrames(20);
    EXPECT_FALSE(gameMgr->isActive());
    EXPECT_EQ(settings.SavedValues().at(LevelMgr::kLevelKey), 6);
    EXPECT_NE(gameSystem->GetGameState(), GameState::finish);
    StepSeconds(1.6f);
    EXPECT_EQ(gameSystem->GetGameState(), GameState::finish);
    EXPECT_TRUE(IsLevelPrepared(6)) << "the next level's mazes are built while the finish card shows";
    // Level 6 brings more balls: the label grows first and the continue control waits.
    EXPECT_TRUE(gameMgr->additionalBallsOutput->gameObject().activeSelf());
    EXPECT_FALSE(gameMgr->continueButton->activeSelf());
    StepSeconds(2.0f);
    EXPECT_EQ(gameMgr->additionalBallsOutput->fontSize, 200);
    EXPECT_TRUE(gameMgr->continueButton->activeSelf());

    // The next level keeps the score and starts with every old ball back in the pool.
    const int32_t score = levelMgr->GetScore();
    EXPECT_GT(score, 0);
    gameSystem->InitGame(false);
    EXPECT_EQ(levelMgr->GetScore(), score);
    EXPECT_EQ(levelMgr->GetLevel(), 6);
    EXPECT_EQ(gameMgr->ballsPool->used.size(), 120u);
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 5, -60));
    EXPECT_EQ(GameMgr::mazeColor, mapColors[1][kMazeColorColumn]);
}

TEST_F(GameMgrTest, FastFinishEarnsThePerfectBonusOnce) {
    Build();
    StepSeconds(0.1f);
    EmptyMaze(0);
    StepFrames(2);
    const int32_t before = levelMgr->GetScore();
    EXPECT_EQ(before, 100);  // 98 balls at 1 point, then the last two
    StepSeconds(0.4f);       // past the check, 0.26 s after the maze was found empty
    EXPECT_EQ(levelMgr->GetScore(), before + GameMgr::PerfectBonus(1));
    EXPECT_EQ(uiMgr->perfectAddScoreOutput->text, "+100");
}

TEST_F(GameMgrTest, PerfectRules) {
    struct Case {
        int level;
        int32_t bonus;
        float window;
    };
    for (const Case& c : {Case{1, 100, 2.8f}, Case{5, 500, 2.0f}, Case{6, 720, 1.8f}, Case{9, 1080, 1.2f},
                          Case{12, 1680, 1.0f}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameMgr::PerfectBonus(c.level), c.bonus);
        EXPECT_NEAR(GameMgr::PerfectWindow(c.level), c.window, 1e-5f);
    }
    EXPECT_EQ(GameMgr::PerfectBonus(100000), INT32_MAX);  // saturates instead of overflowing
}

// A finished maze lies flat above the next one: a ball thrown up onto it must fall on through, or it
// would stay counted in the maze in play for good.
TEST_F(GameMgrTest, FinishedMazeCatchesNoBall) {
    Build();
    EmptyMaze(0);
    WaitForMaze(1);
    ASSERT_EQ(gameMgr->curMaze(), 1);
    ASSERT_EQ(maze(0).currentXRotation(), -90);
    Ball* ball = maze(1).ballsList.front();
    ball->transform().SetPosition({2, 3, 0});  // just above the finished maze, which lies at height 0
    StepSeconds(2.0f);
    EXPECT_LT(ball->SimulatedPosition().y, -10.0f);
    // The next level builds and shows the maze again, its walls colliding.
    gameSystem->InitGame(false);
    EXPECT_TRUE(maze(0).mazeParts->gameObject().activeInHierarchy());
}

// Exits are judged where the physics has each ball, not where its turning container puts it, and a
// ball that leaves keeps its place.
TEST_F(GameMgrTest, ExitsAreJudgedWhereThePhysicsHasTheBall) {
    Build();
    std::vector<Ball*> inside = maze(0).ballsList;
    std::vector<glm::vec3> before;
    std::vector<float> speed;
    int exits = 0;
    for (int frame = 0; frame < 1200 && maze(0).IsActive(); ++frame) {
        // Turn fast, back and forth, so the container moves a lot under the balls each step (at most one
        // 0.02 s physics step per frame).
        gameSystem->HandleDelta((frame / 90) % 2 ? -0.2f : 0.2f);
        before.clear();
        speed.clear();
        for (Ball* b : inside) {
            before.push_back(b->SimulatedPosition());
            speed.push_back(glm::length(b->body()->velocity()));
        }
        StepFrames(1);
        const std::vector<Ball*>& now = maze(0).ballsList;
        for (size_t i = 0; i < inside.size(); ++i) {
            if (std::find(now.begin(), now.end(), inside[i]) != now.end()) continue;
            ++exits;
            const glm::vec3 p = inside[i]->transform().position();
            EXPECT_LE(p.y, -Maze::kExitDepth + 1e-3f) << "credited above the exit line";
            EXPECT_LT(glm::distance(p, inside[i]->SimulatedPosition()), 1e-3f);
            const float reach = std::max(speed[i], glm::length(inside[i]->body()->velocity())) * time().fixedDeltaTime;
            EXPECT_LT(glm::distance(p, before[i]), reach + 0.1f) << "jumped on its way out";
        }
        inside = now;
    }
    EXPECT_GT(exits, 10);
}

TEST_F(GameMgrTest, BestScoreIsARecordOnlyWhenPassed) {
    settings.SetInt(LevelMgr::kBestScoreKey, 100);
    Build();
    EXPECT_EQ(levelMgr->finishMenuBestScoreOutput->text, "best: 100");
    levelMgr->AddScore(100);
    StepFrames(1);
    EXPECT_EQ(levelMgr->finishMenuBestScoreOutput->text, "best: 100");
    levelMgr->AddScore(1);
    StepFrames(1);
    EXPECT_EQ(levelMgr->finishMenuBestScoreOutput->text, "New Best!");
    EXPECT_EQ(settings.GetInt(LevelMgr::kBestScoreKey, 0), 101);
    EXPECT_EQ(levelMgr->gameMenuScoreOutput->text, "101");
}

// Runs a callback in its next Update, inside a frame as a button's click is.
class InFrame : public engine::Component {
public:
    std::function<void()> then;

protected:
    void Update() override {
        if (then) std::exchange(then, nullptr)();
    }
};

// A level plays the same after another level as when it is the first one played: the same turns give
// the same crowd, to the last bit, however the level before left the pool, the physics and the clock.
TEST_F(GameMgrTest, LevelPlaysTheSameAfterAnotherLevelAsFirst) {
    const auto play = [&] {
        for (int frame = 0; frame < 120; ++frame) {
            gameSystem->HandleDelta(frame < 60 ? 0.03f : -0.05f);
            StepFrames(1);
        }
        std::vector<glm::vec3> at;
        for (Ball* ball : maze(0).ballsList) at.push_back(ball->SimulatedPosition());
        return at;
    };
    Build(6);
    const std::vector<glm::vec3> first = play();

    Build(5);
    for (int c = 0; c < 3; ++c) {
        WaitForMaze(c);
        for (int frame = 0; frame < 40 + 13 * c; ++frame) {
            gameSystem->HandleDelta(0.04f);
            StepFrames(1);
        }
        EmptyMaze(c);
    }
    StepSeconds(5.0f);
    ASSERT_EQ(gameSystem->GetGameState(), GameState::finish);
    auto& click = scene().CreateObject("click").AddComponent<InFrame>();
    click.then = [&] { gameSystem->InitGame(false); };
    StepFrames(1);
    ASSERT_EQ(levelMgr->GetLevel(), 6);
    const std::vector<glm::vec3> after = play();
    ASSERT_EQ(after.size(), first.size());
    EXPECT_EQ(after, first);
    EXPECT_GT(first.size(), 100u);
}

}  // namespace
}  // namespace spinfall
