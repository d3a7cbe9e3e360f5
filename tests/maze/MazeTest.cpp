/*
 * Drives a maze by hand through wall set-up, ball layout, turning and ball exits, and checks
 * rotation, score and pool contents after each stage. Walls come from Init and balls from
 * GenerateBalls, so a test that indexes ballsList has to run both first. Input and moved balls
 * only set up a situation; the tests then run fixed steps so the maze acts on it. Score and popups
 * are read from the shared level manager and popup pool.
 */
#include "maze/Maze.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "support/MazeFixture.h"

namespace spinfall {
namespace {

class MazeTest : public testing::MazeFixture {
protected:
    // Sets a level up in the maze and fills it with balls.
    void SetUp() override { Build(1); }
    void Play(int level) {
        // The fixture set-up has already built level 1, so only other levels need another Build.
        if (level != 1) Build(level);
        maze->Init(level, 0);
        maze->GenerateBalls();
    }
    std::vector<std::string> PopupTexts() const {
        std::vector<std::string> texts;
        for (IPoolable* p : popups->scoreIncrementPool->used)
            texts.push_back(p->gameObject().GetComponent<engine::Text>()->text);
        return texts;
    }
    // The index refers to the current list, which shrinks as balls leave, so the same index can
    // mean a different ball after a step.
    void DropBall(size_t i, float y) { maze->ballsList[i]->transform().SetPosition({0, y, 0}); }
};

TEST_F(MazeTest, HandleDeltaKeepsTargetWithinOneTurn) {
    // One unit of delta is worth 90 degrees: 10 asks for 900 and stops at 360, -10 then asks for
    // -540 and stops at -360, and 0.5 adds 45 to give -315.
    maze->HandleDelta(10);
    EXPECT_EQ(maze->targetRotation(), 360);
    maze->HandleDelta(-10);
    EXPECT_EQ(maze->targetRotation(), -360);
    maze->HandleDelta(0.5f);
    EXPECT_EQ(maze->targetRotation(), -315);
}

TEST_F(MazeTest, SpinAndTiltFollowTheirTargetsStepByStep) {
    // The target is 25 degrees; two steps turn 10 each and the third only the remaining 5, so the
    // spin lands on the target without overshooting.
    maze->HandleDelta(25.0f / 90.0f);
    FixedSteps(1);
    EXPECT_FLOAT_EQ(maze->currentRotation(), 10);
    FixedSteps(1);
    EXPECT_FLOAT_EQ(maze->currentRotation(), 20);
    FixedSteps(1);
    EXPECT_FLOAT_EQ(maze->currentRotation(), 25);

    // With true the tilt is at its target by the next step; with false it moves there at a limited
    // rate.
    maze->SetTargetXRotation(90, true);
    FixedSteps(1);
    EXPECT_EQ(maze->currentXRotation(), 90);
    maze->SetTargetXRotation(0, false);
    FixedSteps(24);  // 0.5 s at 180 degrees per second, give or take float rounding
    EXPECT_GT(maze->currentXRotation(), 0);
    FixedSteps(2);
    EXPECT_EQ(maze->currentXRotation(), 0);
    // The orientation is the spin about z, then the tilt about x.
    maze->SetTargetXRotation(90, true);
    FixedSteps(1);
    const glm::vec3 up = maze->transform().rotation() * glm::vec3(0, 1, 0);
    // The 25 degree spin is left over from above. In the opposite order the tilt would put the up
    // vector on the z axis, where the spin could not change it, so this vector tells the two
    // orders apart.
    const glm::vec3 expected = engine::Euler(90, 0, 0) * (engine::Euler(0, 0, 25) * glm::vec3(0, 1, 0));
    EXPECT_NEAR(glm::distance(up, expected), 0, 1e-5f);
}

TEST_F(MazeTest, InitBuildsWallsWithoutBallsAndHidesKeepers) {
    maze->Init(1, 0);
    EXPECT_EQ(maze->mazeParts->used.size(), 36u);
    EXPECT_TRUE(maze->ballsList.empty());
    EXPECT_FALSE(maze->IsActive());
    EXPECT_FALSE(maze->frontKeeper->activeSelf());
    EXPECT_EQ(maze->ballsCnt(), 100);
    EXPECT_EQ(maze->GetInfo(), "0_0_0_False");
    maze->Init(1, 1);  // the old walls go back first
    // Walls left over from the first Init would make this 36 + 37 = 73.
    EXPECT_EQ(maze->mazeParts->used.size(), 37u);
}

TEST_F(MazeTest, GenerateBallsLaysOutThePackedGrid) {
    Play(1);
    ASSERT_EQ(maze->ballsList.size(), 100u);
    EXPECT_TRUE(maze->IsActive());
    EXPECT_TRUE(maze->frontKeeper->activeSelf());
    const float spacing = 4.0f / 17.0f;
    struct Case {
        size_t index;
        float gx, gy;
    };
    // Balls fill a 17-wide grid column by column, y running fastest: index 99 is 5 * 17 + 14, so x
    // is -8 + 5 = -3 and y is -8 + 14 = 6.
    for (const Case& c : {Case{0, -8, -8}, Case{16, -8, 8}, Case{17, -7, -8}, Case{99, -3, 6}}) {
        SCOPED_TRACE(c.index);
        const glm::vec3 p = maze->ballsList[c.index]->transform().localPosition();
        EXPECT_NEAR(p.x, c.gx * spacing, 1e-5f);
        EXPECT_NEAR(p.y, c.gy * spacing, 1e-5f);
        EXPECT_LE(std::abs(p.z), 1.0f);
        EXPECT_NEAR(maze->ballsList[c.index]->transform().localScale().x, 11.0f / 17.0f, 1e-6f);
    }
}

TEST_F(MazeTest, ExitAtExactly23BelowAndScorePerBall) {
    Play(3);
    DropBall(0, -23.0f);
    DropBall(1, -22.999f);
    FixedSteps(1);
    EXPECT_EQ(maze->ballsList.size(), 99u);
    EXPECT_EQ(levelMgr->GetScore(), 3);
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+3"}));
    EXPECT_EQ(maze->GetFirstBallTime(), time().Now());
    // Kept to show that later exits do not overwrite the time of the first one.
    const float first = maze->GetFirstBallTime();

    // The last two balls add 2 x level together and the maze is done.
    for (size_t i = 0; i < 97; ++i) DropBall(i, -40);
    // Of the 99 balls left, 97 drop and two stay. With the first exit that makes 98 credited
    // balls, 294 points, and the closing 6 brings the total to 300, or 3 for each of the 100
    // balls.
    FixedSteps(1);
    EXPECT_EQ(maze->ballsList.size(), 2u);
    EXPECT_FALSE(maze->IsActive());
    EXPECT_EQ(levelMgr->GetScore(), 3 * 98 + 6);
    EXPECT_EQ(maze->GetFirstBallTime(), first);

    // Done: balls that fall now are no longer credited.
    DropBall(0, -40);
    FixedSteps(1);
    EXPECT_EQ(levelMgr->GetScore(), 3 * 98 + 6);
}

TEST_F(MazeTest, HighLevelsScoreWideAndNeverOverflow) {
    Play(106);
    // The level's own count is 520 but the maze holds 500, so each ball's score is scaled up to
    // make up for the difference, while the popup shows the plain level number.
    EXPECT_EQ(maze->ballsCnt(), 500);
    DropBall(0, -30);
    FixedSteps(1);
    EXPECT_EQ(levelMgr->GetScore(), 110);  // 106 * 520 / 500, truncated
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"+106"}));

    // A sum too large for 32 bits stops at the maximum instead of wrapping.
    levelMgr->AddScore(int64_t{1} << 40);
    EXPECT_EQ(levelMgr->GetScore(), INT32_MAX);
}

TEST_F(MazeTest, CleanBallsReleasesThemToThePool) {
    Play(1);
    maze->CleanBalls();
    EXPECT_TRUE(maze->ballsList.empty());
    // The balls leave the maze's list and move under the pool's transform, yet still count as
    // used.
    EXPECT_EQ(ballsPool->used.size(), 100u);
    EXPECT_EQ(ballsPool->used[0]->transform().parent(), &ballsPool->transform());
    FixedSteps(1);  // nothing is left to credit, so the maze finishes with no score
    EXPECT_FALSE(maze->IsActive());
    EXPECT_EQ(levelMgr->GetScore(), 0);
}

TEST_F(MazeTest, BallCountsAndColours) {
    struct Count {
        int level, balls;
    };
    // The cases sit on both sides of a change: they fit 100 + 20 * ((level - 1) / 5) in whole
    // numbers, so 105 gives 500 and 106 gives 520.
    for (const Count& c : {Count{1, 100}, Count{5, 100}, Count{6, 120}, Count{105, 500}, Count{106, 520}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Maze::GetBallsCnt(c.level), c.balls);
    }
    struct Hue {
        int id;
        float hue;
    };
    // The first 100 ids share one hue; id 260 is back at the hue of id 100, so later colours
    // repeat.
    for (const Hue& h :
         {Hue{0, 60}, Hue{99, 60}, Hue{100, 120}, Hue{120, 190}, Hue{259, 75}, Hue{260, 120}}) {
        SCOPED_TRACE(h.id);
        EXPECT_EQ(Maze::GetBallColorById(h.id), engine::HSVToRGB(h.hue / 360.0f, 1, 1));
    }
}

TEST_F(MazeTest, BallGoesBackBelowDepthOrWhenForced) {
    Play(1);
    Ball* ball = maze->ballsList[0];
    ball->transform().SetPosition({0, -999, 0});
    EXPECT_FALSE(ball->CanRemove());
    ball->transform().SetPosition({0, -1001, 0});
    EXPECT_TRUE(ball->CanRemove());
    Ball* other = maze->ballsList[1];
    // A forced ball is removable whatever its height, and Init clears that mark so the ball can be
    // used again.
    other->ForceRemove();
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_TRUE(other->CanRemove());
    other->Init();
    EXPECT_FALSE(other->CanRemove());
}

}  // namespace
}  // namespace spinfall
