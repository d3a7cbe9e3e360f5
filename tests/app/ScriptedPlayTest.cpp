// The game as a player touches it: scripts of touches, keys, taps and focus changes played through
// the app's own per-frame input. Each case is a trap a player once fell into.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Window.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "support/ScriptFixture.h"
#include "ui/Buttons.h"

namespace spinfall {
namespace {

class ScriptedPlayTest : public testing::ScriptFixture {
protected:
    Maze& MazeInPlay() { return *gameSystem().gameMgr->mazes[gameSystem().gameMgr->curMaze()]; }
    engine::InputField& LevelField() {
        return *uiMgr().saveSettingsButton->levelInput->GetComponent<engine::InputField>();
    }
};

// Whichever way the pause card opened, each of its buttons works, and play goes on after Resume:
// circling the centre turns the maze and empties level 1's first maze.
TEST_F(ScriptedPlayTest, EveryWayOfPausingLeavesWorkingButtonsAndPlayGoesOn) {
    struct Opener {
        const char* name;
        const char* lines;  // open the card at t = 2, the window back by 2.5
    };
    const Opener openers[] = {
        {"pause button", R"({"t":2,"type":"tap","button":"pause"})"},
        {"Escape", R"({"t":2,"type":"key","key":"Escape"})"},
        {"back key", R"({"t":2,"type":"key","key":"Back"})"},
        {"focus loss", R"({"t":2,"type":"focus","value":false}
{"t":2.5,"type":"focus","value":true})"},
    };
    for (const Opener& opener : openers) {
        for (const char* button : {"resume", "restart", "quit"}) {
            SCOPED_TRACE(std::string(opener.name) + ", then " + button);
            Build(1);
            Play(Circle(0.5, 1.5), 1.8);
            ASSERT_EQ(gameSystem().GetGameState(), GameState::game) << "the first drag starts play";
            Play(opener.lines, 2.8);
            ASSERT_TRUE(gameSystem().isPaused());
            ASSERT_TRUE(uiMgr().pauseMenu->activeInHierarchy());
            const double paused = time().time;
            Play(std::string(R"({"t":3,"type":"tap","button":")") + button + "\"}", 3.5);
            if (std::string(button) == "quit") {
                EXPECT_TRUE(engine::Window::quitRequested());
                continue;
            }
            EXPECT_FALSE(gameSystem().isPaused());
            EXPECT_NEAR(time().time, paused + 0.5, 0.05) << "the clock stood still only while paused";
            if (std::string(button) == "restart") {
                EXPECT_EQ(gameSystem().GetGameState(), GameState::home) << "the level starts again";
            }
            const float before = MazeInPlay().targetRotation();
            Play(Circle(4, 5), 5.1);
            EXPECT_GT(MazeInPlay().targetRotation(), before + 90) << "a drag turns the maze again";
            if (std::string(button) == "resume" && opener.name == openers[0].name) {
                // Steady circling for 40 s empties the first maze.
                Play(Circle(5.2, 45), 45.5);
                EXPECT_TRUE(gameSystem().gameMgr->curMaze() >= 1 ||
                            gameSystem().GetGameState() == GameState::finish);
            }
        }
    }
}

// Restarting a level puts the score and the best score back where the level started, so replaying
// a maze never inflates the stored best.
TEST_F(ScriptedPlayTest, RestartPutsBackTheScoreAndTheBestTheLevelStartedWith) {
    settings.SetInt(LevelMgr::kBestScoreKey, 50);
    Build(3);
    Play(Circle(0.5, 1.0), 1.2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // All but a few balls out: a score past the best, and the maze still in play.
        std::vector<Ball*>& balls = MazeInPlay().ballsList;
        for (size_t i = 5; i < balls.size(); ++i)
            balls[i]->transform().SetPosition(balls[i]->transform().position() + glm::vec3(0, -30, 0));
        const double t = run.clock();
        Play("", t + 0.5);
        EXPECT_GT(levelMgr().GetScore(), 50);
        EXPECT_EQ(settings.GetInt(LevelMgr::kBestScoreKey, 0), levelMgr().GetScore());
        Play("{\"t\":" + std::to_string(t + 0.6) + ",\"type\":\"key\",\"key\":\"Escape\"}\n{\"t\":" +
                 std::to_string(t + 0.8) + ",\"type\":\"tap\",\"button\":\"restart\"}",
             t + 1.0);
        EXPECT_EQ(gameSystem().GetGameState(), GameState::home);
        EXPECT_EQ(levelMgr().GetScore(), 0);
        EXPECT_EQ(levelMgr().GetBestScore(), 50);
        EXPECT_EQ(settings.GetInt(LevelMgr::kBestScoreKey, 0), 50);
        EXPECT_EQ(levelMgr().finishMenuBestScoreOutput->text, "best: 50");
        Play(Circle(t + 1.1, t + 1.5), t + 1.6);
    }
}

// The level field, typed as a player types: the first key replaces the level shown, every key
// counts (several in one frame too), a text that is no level is refused and changes nothing.
TEST_F(ScriptedPlayTest, LevelFieldTakesEveryKeyAndRefusesWhatIsNoLevel) {
    struct Case {
        const char* name;
        const char* keys;  // script lines after the menu opened, from t = 2
        const char* shown;
        int stored;  // the level stored after saving; 12 (the level before) when refused
    };
    const Case cases[] = {
        {"the first key replaces", R"({"t":2,"type":"key","key":"2"}
{"t":2.1,"type":"key","key":"5"})",
         "25", 25},
        {"keys in one frame all count", R"({"t":2,"type":"key","key":"4"}
{"t":2,"type":"key","key":"2"}
{"t":2,"type":"key","key":"0"}
{"t":2.1,"type":"key","key":"BackSpace"}
{"t":2.1,"type":"key","key":"BackSpace"})",
         "4", 4},
        {"delete clears the level shown", R"({"t":2,"type":"key","key":"BackSpace"}
{"t":2.1,"type":"key","key":"9"})",
         "9", 9},
        {"the digit pad replaces too", R"({"t":2,"type":"tap","button":"digit3"}
{"t":2.2,"type":"tap","button":"digit0"})",
         "30", 30},
        {"paste replaces", R"({"t":2,"type":"paste","text":"77"})", "77", 77},
        {"a fraction is refused", R"({"t":2,"type":"key","key":"2"}
{"t":2.1,"type":"key","key":"."}
{"t":2.2,"type":"key","key":"5"})",
         "2.5", 12},
        {"an exponent is refused", R"({"t":2,"type":"key","key":"1"}
{"t":2.1,"type":"key","key":"e"}
{"t":2.2,"type":"key","key":"3"})",
         "1e3", 12},
        {"text past the limit is refused", R"({"t":2,"type":"paste","text":"0000000042"})", "000000004", 12},
        {"a level past the last is refused", R"({"t":2,"type":"paste","text":"100001"})", "100001", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetInt(LevelMgr::kLevelKey, 12);
        Build(12);
        Play(R"({"t":1,"type":"tap","button":"settings"})", 1.5);
        ASSERT_TRUE(uiMgr().isSettingsShown());
        Play(c.keys, 2.5);
        EXPECT_EQ(LevelField().text(), c.shown);
        Play(R"({"t":3,"type":"key","key":"Return"})", 3.2);
        EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), c.stored);
        const bool refused = c.stored == 12;
        if (refused) {
            EXPECT_TRUE(uiMgr().isSettingsShown()) << "the menu stays for another try";
            EXPECT_TRUE(uiMgr().saveSettingsButton->errorOutput->gameObject().activeSelf());
        } else {
            EXPECT_EQ(levelMgr().GetLevel(), c.stored) << "the game plays the level saved";
        }
    }
}

// Play goes on past the last level the menu offers, and the menu takes the player's own level back.
TEST_F(ScriptedPlayTest, PlayersPastTheLastOfferedLevelCanSaveTheirOwnLevel) {
    Build(100001);
    EXPECT_EQ(levelMgr().GetLevel(), 100001);
    Play(R"({"t":1,"type":"tap","button":"settings"})"
         "\n"
         R"({"t":1.5,"type":"tap","button":"save"})",
         2);
    EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), 100001);
    EXPECT_FALSE(uiMgr().isSettingsShown()) << "saved and reloaded";
    Play(R"({"t":2.5,"type":"tap","button":"settings"})"
         "\n"
         R"({"t":3,"type":"paste","text":"100002"})"
         "\n"
         R"({"t":3.5,"type":"tap","button":"save"})",
         4);
    EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), 100001) << "not past the player's own level";
}

TEST_F(ScriptedPlayTest, ATapOnAButtonThatIsNotShownStopsTheScriptAndNamesIt) {
    Build(1);
    const std::string error = Run(R"({"t":1,"type":"tap","button":"resume"})", 2);
    EXPECT_NE(error.find("\"resume\""), std::string::npos) << error;
    EXPECT_NE(error.find("settings"), std::string::npos) << "it lists what is shown: " << error;
}

}  // namespace
}  // namespace spinfall
