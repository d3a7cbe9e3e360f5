#include "input/TouchListener.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/UIMgr.h"

namespace spinfall {
namespace {

// The real game scene on a 1080 x 1920 screen, fed with injected touches.
class TouchListenerTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        Load([](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); }, GameSceneSettings::kName);
        listener = scene().FindFirst<TouchListener>();
        gameSystem = scene().FindFirst<GameSystem>();
        maze = scene().FindFirst<GameMgr>()->mazes[0];
    }

    // One frame with the finger at p (pixels from the bottom-left), or lifted.
    void Frame(std::optional<glm::vec2> p) {
        input.BeginFrame();
        if (p && !_down) input.InjectTouchDown(1, *p);
        if (p && _down) input.InjectTouchMove(1, *p);
        if (!p && _down) input.InjectTouchUp(1, _last);
        _down = p.has_value();
        if (p) _last = *p;
        StepFrames(1, 0.001f);  // no physics step: the maze's target is what the input made it
    }
    static glm::vec2 FromCentre(float x, float y) { return {540 + x, 960 + y}; }
    float TargetTurns() const { return maze->targetRotation() / 90.0f; }

    engine::MemorySettings settings;
    engine::Input input;
    TouchListener* listener = nullptr;
    GameSystem* gameSystem = nullptr;
    Maze* maze = nullptr;
    bool _down = false;
    glm::vec2 _last{0};
};

TEST_F(TouchListenerTest, SweepAroundTheCentreTurnsByAngleTimesDistance) {
    Frame(std::nullopt);  // ready once no finger is down in the home state
    Frame(FromCentre(0, 200));
    EXPECT_EQ(gameSystem->GetGameState(), GameState::home);  // the first sample only starts the drag
    Frame(FromCentre(200, 0));  // a clockwise quarter turn at 200 px from the centre
    EXPECT_NEAR(TargetTurns(), -1.5707964f * (200.0f / 960.0f * 3 + 1), 1e-4f);
    EXPECT_EQ(gameSystem->GetGameState(), GameState::game);

    // Crossing the downward axis is a small counter-clockwise step, not nearly a whole turn.
    Frame(std::nullopt);
    Frame(std::nullopt);
    const float before = TargetTurns();
    Frame(FromCentre(-1, -100));
    Frame(FromCentre(1, -100));
    EXPECT_NEAR(TargetTurns() - before, 0.02625f, 1e-4f);
}

// A finger put down in the frame another lifts, far from it, starts its own drag: the maze does not
// turn by the angle between the two.
TEST_F(TouchListenerTest, ANewFingerStartsADragOfItsOwn) {
    Frame(std::nullopt);
    Frame(FromCentre(0, 500));
    Frame(FromCentre(100, 500));
    const float before = TargetTurns();
    input.BeginFrame();
    input.InjectTouchUp(1, FromCentre(100, 500));
    input.InjectTouchDown(2, FromCentre(-500, 0));  // a quarter turn away
    StepFrames(1, 0.001f);
    EXPECT_NEAR(TargetTurns(), before, 1e-4f);
    for (float y : {100.0f, 200.0f}) {
        input.BeginFrame();
        input.InjectTouchMove(2, FromCentre(-500, y));
        StepFrames(1, 0.001f);
    }
    EXPECT_LT(std::abs(TargetTurns() - before), 0.5f);  // the new finger's own small steps
    EXPECT_NE(TargetTurns(), before);
}

TEST_F(TouchListenerTest, FingerDownAtStartCountsOnlyAfterLiftingOnce) {
    Frame(FromCentre(0, 500));
    Frame(FromCentre(500, 0));
    EXPECT_EQ(TargetTurns(), 0);
    Frame(std::nullopt);  // the lift: the ended touch still counts in this frame
    Frame(std::nullopt);
    Frame(FromCentre(0, 500));
    Frame(FromCentre(500, 0));
    EXPECT_NE(TargetTurns(), 0);
}

TEST_F(TouchListenerTest, TouchThatBeginsOverUiCountsOnceItLeavesIt) {
    // A panel that takes pointer hits over the centre-right of the screen.
    engine::GameObject& canvas = scene().FindFirst<engine::Canvas>()->gameObject();
    engine::GameObject& panel = scene().CreateObject("Panel", &canvas.transform());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {300, 0};
    rect.sizeDelta = {300, 300};
    rect.raycastTarget = true;

    Frame(std::nullopt);
    Frame(FromCentre(300, 0));
    Frame(FromCentre(300, 100));  // still over the panel: nothing
    EXPECT_EQ(TargetTurns(), 0);
    Frame(FromCentre(0, 500));  // off the panel: the drag starts here
    EXPECT_EQ(TargetTurns(), 0);
    Frame(FromCentre(500, 0));
    EXPECT_LT(TargetTurns(), -3.0f);
}

// A dialog opened in play (the pause card, seen by the listener for a frame) blocks drags while it
// is open; once it is closed and the finger lifted, play goes on.
TEST_F(TouchListenerTest, DragsCountAgainInPlayOnceADialogIsClosed) {
    Frame(std::nullopt);
    Frame(FromCentre(0, 500));
    Frame(FromCentre(500, 0));
    ASSERT_EQ(gameSystem->GetGameState(), GameState::game);
    Frame(std::nullopt);
    auto* uiMgr = scene().FindFirst<UIMgr>();
    uiMgr->ShowPause();
    Frame(std::nullopt);
    uiMgr->HidePause();
    Frame(std::nullopt);
    const float before = TargetTurns();
    Frame(FromCentre(500, 0));
    Frame(FromCentre(0, 500));  // back counter-clockwise
    EXPECT_GT(TargetTurns(), before + 3.0f);
}

TEST_F(TouchListenerTest, OpenSettingsMenuBlocksEveryDrag) {
    scene().FindFirst<UIMgr>()->ShowSettings();
    for (const auto& p : {FromCentre(0, 500), FromCentre(500, 0), FromCentre(0, -500)}) Frame(p);
    Frame(std::nullopt);
    for (const auto& p : {FromCentre(0, 500), FromCentre(500, 0)}) Frame(p);
    EXPECT_EQ(TargetTurns(), 0);
}

}  // namespace
}  // namespace spinfall
