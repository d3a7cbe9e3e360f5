#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Settings.h"
#include "fakes/RecordingServices.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "planner/HintPlanner.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/HintArrow.h"
#include "ui/HintButton.h"

namespace spinfall {
namespace {

// The real game scene, headless, with a recording advert service; play is started by a first drag,
// as a player starts it.
class HintTest : public testing::SceneFixture {
protected:
    void Start(int level) {
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::AdService>(&ads);
        GameSceneSettings game;
        game.levelOverride = level;
        Load([game](engine::Scene& s) { BuildGameScene(s, game); }, GameSceneSettings::kName);
        gameSystem = scene().FindFirst<GameSystem>();
        gameMgr = scene().FindFirst<GameMgr>();
        planner = scene().FindFirst<HintPlanner>();
        button = scene().FindFirst<HintButton>();
        arrow = scene().FindFirst<HintArrow>();
        ASSERT_TRUE(gameSystem && gameMgr && planner && button && arrow);
        gameSystem->HandleDelta(0.0f);  // the first drag: play starts
    }
    Maze& mazeInPlay() { return *gameMgr->mazes[static_cast<size_t>(gameMgr->curMaze())]; }
    // Steps until the arrow shows, for at most `seconds`; whether it did.
    bool WaitForArrow(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameTime) && !arrow->shown(); ++i) StepFrames(1);
        return arrow->shown();
    }
    int Interstitials() const {
        return static_cast<int>(std::count(ads.calls.begin(), ads.calls.end(), "ShowInterstitial"));
    }

    engine::MemorySettings settings;
    engine::Input input;
    engine::fakes::RecordingAdService ads;
    GameSystem* gameSystem = nullptr;
    GameMgr* gameMgr = nullptr;
    HintPlanner* planner = nullptr;
    HintButton* button = nullptr;
    HintArrow* arrow = nullptr;
};

// Level 1's second maze is one ring with a gap at the upper right and a block just clockwise of the
// gap, from the ring to the middle. The balls rest at the bottom: turned clockwise they would roll
// into the block, so the way out is counter-clockwise, round the left, and the first leg of it is
// up to 45 degrees (the autoplay's longest leg).
TEST_F(HintTest, TheArrowPointsTheWayOutOfAKnownMazeAndShrinksAsThePlayerTurns) {
    Start(1);
    StepSeconds(1.0f);
    mazeInPlay().Abandon();  // on to the second maze
    StepSeconds(6.0f);
    Maze& maze = mazeInPlay();
    ASSERT_EQ(gameMgr->curMaze(), 1);
    ASSERT_TRUE(maze.IsActive());

    button->HandleClick();
    ASSERT_TRUE(WaitForArrow(3.0f)) << "the plan is made in slices within a few frames";
    const float extent = arrow->remainingDegrees();
    EXPECT_GT(extent, 25.0f) << "counter-clockwise, about a leg's length";
    EXPECT_LE(extent, 46.0f);
    EXPECT_GT(arrow->pace(), 0.0f);
    EXPECT_NEAR(arrow->radius(), 11.5f + HintArrow::kRimGap, 0.3f) << "just outside the ring";

    // The head stands at the end of the turn: counter-clockwise from the top, so left of centre.
    const engine::MeshRenderer* head = arrow->segments[arrow->segments.size() - 2];
    ASSERT_TRUE(head->visible);
    const glm::vec3 tipSide = head->gameObject().transform().localPosition() - maze.transform().position();
    EXPECT_LT(tipSide.x, 0.0f);
    EXPECT_GT(tipSide.y, 0.0f);

    // The player turns half of it: the arrow shows the rest.
    gameSystem->HandleDelta(extent * 0.5f / 90.0f);
    StepFrames(10);  // the maze follows the finger within a few physics steps
    EXPECT_TRUE(arrow->shown());
    EXPECT_NEAR(arrow->remainingDegrees(), extent * 0.5f, 1.0f);
    // And the rest: the hint is over, and the planner waits for the next request.
    gameSystem->HandleDelta(extent * 0.5f / 90.0f);
    StepFrames(10);
    EXPECT_FALSE(arrow->shown());
    EXPECT_EQ(planner->state(), HintPlanner::State::kIdle);
}

TEST_F(HintTest, AnArrowNotFollowedGoesAfterFourSeconds) {
    Start(1);
    StepSeconds(2.0f);
    button->HandleClick();
    ASSERT_TRUE(WaitForArrow(3.0f));
    StepSeconds(HintArrow::kShowSeconds - 0.2f);
    EXPECT_TRUE(arrow->shown());
    StepSeconds(0.4f);
    EXPECT_FALSE(arrow->shown());
    EXPECT_EQ(arrow->hintsShown(), 1);
}

// Before every third hint the advert shows; a press while a hint is in hand asks nothing.
TEST_F(HintTest, EveryThirdHintShowsTheAdvertFirst) {
    Start(8);
    StepSeconds(2.0f);
    const int expected[] = {0, 0, 1, 1, 1, 2};
    for (int hint = 0; hint < 6; ++hint) {
        SCOPED_TRACE("hint " + std::to_string(hint + 1));
        button->HandleClick();
        button->HandleClick();  // a second press on the same hint counts for nothing
        EXPECT_EQ(button->hintsAsked(), hint + 1);
        EXPECT_EQ(Interstitials(), expected[hint]);
        ASSERT_TRUE(WaitForArrow(4.0f));
        StepSeconds(HintArrow::kShowSeconds + 0.1f);  // left unfollowed, it goes
        ASSERT_EQ(planner->state(), HintPlanner::State::kIdle);
    }
}

// Level 8's mazes keep every ball in while nobody turns them: the button pulses after 15 s and after
// every 15 s more, and not while a hint is in hand.
TEST_F(HintTest, TheButtonPulsesAfterFifteenSecondsWithNoBallOut) {
    Start(8);
    StepSeconds(HintButton::kPulseAfterSeconds - 0.2f);
    EXPECT_EQ(button->pulses(), 0);
    EXPECT_FALSE(button->pulsing());
    StepSeconds(0.4f);
    EXPECT_EQ(button->pulses(), 1);
    EXPECT_TRUE(button->pulsing());
    EXPECT_GT(button->gameObject().transform().localScale().x, 1.0f);
    StepSeconds(HintButton::kPulseSeconds);
    EXPECT_FALSE(button->pulsing());
    EXPECT_FLOAT_EQ(button->gameObject().transform().localScale().x, 1.0f);
    StepSeconds(HintButton::kPulseAfterSeconds - HintButton::kPulseSeconds);
    EXPECT_EQ(button->pulses(), 2);

    // The next pulse falls while a hint is asked for and shown: none.
    StepSeconds(HintButton::kPulseAfterSeconds - 2.5f);
    button->HandleClick();
    StepSeconds(3.0f);
    EXPECT_EQ(button->pulses(), 2);
}

}  // namespace
}  // namespace spinfall
