#include <optional>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/ServicesOverlay.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/UIMgr.h"

namespace spinfall {
namespace {

// The real game scene with the local advert provider and its overlay, fed touches and pointer samples
// as the app feeds them.
class AdvertSkipTest : public testing::SceneFixture {
protected:
    // One frame with the finger at p (pixels from the bottom-left), or lifted.
    void Frame(std::optional<glm::vec2> p, double& clock) {
        input.BeginFrame();
        if (p && !down) input.InjectTouchDown(1, *p);
        if (p && down) input.InjectTouchMove(1, *p);
        if (!p && down) input.InjectTouchUp(1, last);
        down = p.has_value();
        if (p) last = *p;
        auto* ui = scene().FindSystem<engine::UiSystem>();
        ui->SetScreenSize({1080, 1920});
        if (input.touchCount() > 0) {
            const engine::Touch& t = input.GetTouch(0);
            ui->HandlePointer(t.position, t.phase != engine::TouchPhase::kEnded);
        }
        StepFrames(1);
        clock += 1.0 / 60;
        ads.Tick(clock);
    }
    engine::MemorySettings settings;
    engine::Input input;
    engine::LocalAdService ads{settings};
    bool down = false;
    glm::vec2 last{0};
};

// Skipping the advert that "Next level" shows leaves the new level's start screen, with its hint, as
// it was: the tap that closes the card is no drag.
TEST_F(AdvertSkipTest, SkippingTheAdvertKeepsTheStartScreenAndItsHint) {
    input.SetScreenSize({1080, 1920});
    services.Set<engine::Settings>(&settings);
    services.Set<engine::Input>(&input);
    services.Set<engine::AdService>(&ads);
    Load([](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); }, GameSceneSettings::kName);
    double clock = 0;
    Frame(std::nullopt, clock);
    auto* gs = scene().FindFirst<GameSystem>();
    gs->HandleDelta(0);
    gs->FinishGame(false);
    Frame(std::nullopt, clock);
    gs->gameMgr->continueButton->SetActive(true);
    Frame(std::nullopt, clock);
    const glm::vec2 cont =
        gs->gameMgr->continueButton->GetComponent<engine::RectTransform>()->rectInPixels().center();
    Frame(cont, clock);
    Frame(std::nullopt, clock);
    ASSERT_TRUE(ads.IsInterstitialShowing());
    for (int i = 0; i < 90; ++i) Frame(std::nullopt, clock);
    auto* overlay = scene().FindFirst<engine::ServicesOverlay>();
    const glm::vec2 skip =
        overlay->skipButton()->gameObject().GetComponent<engine::RectTransform>()->rectInPixels().center();
    Frame(skip, clock);
    Frame(skip + glm::vec2(3, 2), clock);
    Frame(std::nullopt, clock);
    Frame(std::nullopt, clock);
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_EQ(gs->GetGameState(), GameState::home);
    EXPECT_TRUE(gs->uiMgr->startMenu->activeSelf());
    EXPECT_TRUE(gs->uiMgr->startMenu->transform().children().back()->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace spinfall
