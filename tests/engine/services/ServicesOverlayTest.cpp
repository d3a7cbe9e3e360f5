#include "engine/services/ServicesOverlay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "fakes/RecordingServices.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

// The local providers in the registry, and a scene with the overlay over a game canvas whose
// full-screen button counts the clicks that reach the game. The window is 540 x 960: half a pixel per
// layout unit.
class ServicesOverlayTest : public spinfall::testing::SceneFixture {
protected:
    static constexpr glm::vec2 kScreen{540.0f, 960.0f};

    void SetUp() override {
        services.Set<Settings>(&settings);
        services.Set<AdService>(&ads);
        services.Set<LeaderboardService>(&board);
    }

    void LoadOverlay() {
        Load([this](Scene& s) {
            auto& game = s.CreateObject("Game Canvas").AddComponent<Canvas>();
            GameObject& button = s.CreateObject("Game Button", &game.transform());
            auto& rect = button.AddComponent<RectTransform>();
            rect.SetAnchors({0, 0}, {1, 1});
            rect.sizeDelta = {0, 0};
            button.AddComponent<Image>();
            button.AddComponent<Button>().AddClickListener([this] { ++gameClicks; });
            overlay = &s.CreateObject("Services Overlay").AddComponent<ServicesOverlay>();
        });
        ui = &scene().System<UiSystem>();
        ui->SetScreenSize(kScreen);
    }

    // A tap (press, then release) at a window point, one frame each, as the app feeds the pointer.
    void Tap(glm::vec2 point) {
        ui->HandlePointer(point, true);
        StepFrames(1);
        ui->HandlePointer(point, false);
        StepFrames(1);
    }
    static glm::vec2 Centre(const Component& c) {
        return c.gameObject().GetComponent<RectTransform>()->rectInPixels().center();
    }
    static bool Shown(const GameObject* object) { return object && object->activeInHierarchy(); }

    MemorySettings settings;
    LocalAdService ads{settings, {.interstitialSeconds = 4.0, .skippableAfterSeconds = 1.0}};
    LocalLeaderboardService board{settings};
    ServicesOverlay* overlay = nullptr;
    UiSystem* ui = nullptr;
    int gameClicks = 0;
};

TEST_F(ServicesOverlayTest, DrawsOverTheGameOnItsOwnCanvas) {
    LoadOverlay();
    const auto* canvas = overlay->gameObject().GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortOrder, 0);
    EXPECT_FALSE(Shown(overlay->banner()));
    EXPECT_FALSE(Shown(overlay->interstitial()));
    EXPECT_FALSE(Shown(overlay->leaderboardCard()));

    // Nothing is up: the overlay draws nothing and takes no touches.
    EXPECT_TRUE(overlay->gameObject().GetComponent<Canvas>()->BuildDrawList(kScreen).quads.empty());
    EXPECT_EQ(ui->HitTest(kScreen * 0.5f),
              scene().FindFirst<Button>()->gameObject().GetComponent<RectTransform>());
    Tap(kScreen * 0.5f);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(ServicesOverlayTest, BannerFollowsTheProviderAndSitsAtTheRequestedEdge) {
    LoadOverlay();
    struct Case {
        BannerPosition position;
        BannerSize size;
        UiRect pixels;  // 150 units tall; screen width, or 960 units centred
    };
    const Case cases[] = {
        {BannerPosition::kBottom, BannerSize::kScreenWidth, {{0, 0}, {540, 75}}},
        {BannerPosition::kTop, BannerSize::kScreenWidth, {{0, 885}, {540, 960}}},
        {BannerPosition::kBottom, BannerSize::kStandard, {{30, 0}, {510, 75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.position)) + ", " + std::string(ToString(c.size)));
        ads.ShowBanner(c.position, c.size);
        StepFrames(1);
        ASSERT_TRUE(Shown(overlay->banner()));
        const UiRect pixels = overlay->banner()->GetComponent<RectTransform>()->rectInPixels();
        EXPECT_EQ(pixels.min, c.pixels.min);
        EXPECT_EQ(pixels.max, c.pixels.max);
        ads.HideBanner();
        StepFrames(1);
        EXPECT_FALSE(Shown(overlay->banner()));
    }

    // The bottom banner stays under the game's own layout, which starts 180 units up.
    ads.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    StepFrames(1);
    Tap({270, 100});
    EXPECT_EQ(gameClicks, 1) << "above the strip the game gets the touch";
    Tap({270, 30});
    EXPECT_EQ(gameClicks, 1) << "a touch on the advert stays there";
}

TEST_F(ServicesOverlayTest, InterstitialSwallowsTouchesAndSkipsOnlyWhenAllowed) {
    LoadOverlay();
    ads.Tick(10.0);
    ads.ShowInterstitial();
    StepFrames(1);
    ASSERT_TRUE(Shown(overlay->interstitial()));
    Button* skip = overlay->skipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(overlay->interstitialTitle()->text.empty());

    // Before the skip delay: the button is there but inert, and the card keeps every touch.
    ads.Tick(10.5);
    StepFrames(1);
    EXPECT_FALSE(skip->interactable());
    Tap(Centre(*skip));
    for (const glm::vec2 point : {glm::vec2(5, 5), glm::vec2(270, 480), glm::vec2(535, 955)}) Tap(point);
    EXPECT_TRUE(ads.IsInterstitialShowing());
    EXPECT_TRUE(Shown(overlay->interstitial()));
    EXPECT_EQ(gameClicks, 0);

    ads.Tick(11.0);
    StepFrames(1);
    EXPECT_TRUE(skip->interactable());
    ui->HandlePointer(Centre(*skip), true);
    StepFrames(1);
    ui->HandlePointer(Centre(*skip), false);  // the click runs here, before the next frame
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_FALSE(Shown(overlay->interstitial())) << "the card goes with the click";
    EXPECT_EQ(gameClicks, 0);

    // The next card starts inert again and closes by itself after its time.
    ads.ShowInterstitial();
    StepFrames(1);
    EXPECT_TRUE(Shown(overlay->interstitial()));
    EXPECT_FALSE(skip->interactable());
    ads.Tick(15.0);
    StepFrames(1);
    EXPECT_FALSE(Shown(overlay->interstitial()));
}

TEST_F(ServicesOverlayTest, LeaderboardListsTheTableBestFirstAndCloses) {
    LoadOverlay();
    board.ShowLeaderboard();
    StepFrames(1);
    ASSERT_TRUE(Shown(overlay->leaderboardCard()));
    for (size_t i = 0; i < LocalLeaderboardService::kTableSize; ++i)
        EXPECT_FALSE(Shown(overlay->row(i).object));
    board.HideLeaderboard();

    settings.SetInt(LocalLeaderboardService::kBestScoreKey, 700);
    for (int32_t score : {120, 4500, 90}) board.ReportScore(score);
    board.ShowLeaderboard();  // takes the best score in: 4500, 700, 120, 90
    StepFrames(1);
    const std::vector<std::string> expected = {"4500", "700", "120", "90"};
    for (size_t i = 0; i < LocalLeaderboardService::kTableSize; ++i) {
        SCOPED_TRACE(i);
        const ServicesOverlay::Row& row = overlay->row(i);
        ASSERT_EQ(Shown(row.object), i < expected.size());
        if (i >= expected.size()) continue;
        EXPECT_EQ(row.rank->text, std::to_string(i + 1));
        EXPECT_EQ(row.name->text, board.LocalPlayerName());
        EXPECT_EQ(row.score->text, expected[i]);
    }

    // The card keeps touches from the game; Close hides it at once.
    Tap({5, 5});
    EXPECT_EQ(gameClicks, 0);
    Tap(Centre(*overlay->closeButton()));
    EXPECT_FALSE(board.IsLeaderboardShown());
    EXPECT_FALSE(Shown(overlay->leaderboardCard()));
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(ServicesOverlayTest, ShowsNothingForProvidersThatDrawThemselves) {
    fakes::RecordingAdService fakeAds;
    fakes::RecordingLeaderboardService fakeBoard;
    services.Set<AdService>(&fakeAds);
    services.Set<LeaderboardService>(&fakeBoard);
    LoadOverlay();
    fakeAds.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    fakeAds.ShowInterstitial();
    fakeBoard.ShowLeaderboard();
    StepFrames(2);
    EXPECT_FALSE(Shown(overlay->banner()));
    EXPECT_FALSE(Shown(overlay->interstitial()));
    EXPECT_FALSE(Shown(overlay->leaderboardCard()));

    // A provider set on the field is drawn from the next frame on.
    overlay->ads = &ads;
    ads.ShowBanner(BannerPosition::kBottom, BannerSize::kScreenWidth);
    StepFrames(1);
    EXPECT_TRUE(Shown(overlay->banner()));
}

}  // namespace
}  // namespace engine
