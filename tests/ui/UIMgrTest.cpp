/*
 * Follows the banner for a perfect result from its call to its disappearance. RenderPerfect sets
 * the text and the starting pose at once, and a sequence in the scene then moves and fades it
 * frame by frame. The test stops at chosen moments and compares height and opacity with
 * hand-computed values.
 */
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

// A UIMgr with only its banner: the container and its two labels.
class PerfectBannerTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        Load([this](engine::Scene& s) {
            uiMgr = &s.CreateObject("UI").AddComponent<UIMgr>();
            engine::GameObject& container = s.CreateObject("Perfect");
            rect = &container.AddComponent<engine::RectTransform>();
            uiMgr->perfectContainer = &container;
            uiMgr->perfectHeader =
                &s.CreateObject("Header", &container.transform()).AddComponent<engine::Text>();
            uiMgr->perfectAddScoreOutput =
                &s.CreateObject("Bonus", &container.transform()).AddComponent<engine::Text>();
            // Hidden at first, so a visible banner later is the work of RenderPerfect.
            container.SetActive(false);
        });
    }
    void ExpectBanner(float y, float alpha) const {
        EXPECT_TRUE(uiMgr->perfectContainer->activeSelf());
        EXPECT_NEAR(rect->anchoredPosition.x, 0, 1e-4f);
        EXPECT_NEAR(rect->anchoredPosition.y, y, 1e-2f);
        EXPECT_NEAR(uiMgr->perfectHeader->color.a, alpha, 1e-4f);
        EXPECT_NEAR(uiMgr->perfectAddScoreOutput->color.a, alpha, 1e-4f);
    }

    UIMgr* uiMgr = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(PerfectBannerTest, RisesFadesInAndOutAndHidesAfterOneAndAQuarterSeconds) {
    // Progress runs at 0.8 per second: 0.0625 * 0.8 = 0.05, and a full run takes 1 / 0.8 = 1.25 s.
    constexpr float kFrame = 0.0625f;  // t advances 0.05 per frame
    uiMgr->RenderPerfect(250);
    EXPECT_EQ(uiMgr->perfectAddScoreOutput->text, "+250");
    ExpectBanner(-600, 0);
    StepFrames(10, kFrame);  // t = 0.5
    // Height is linear in t, -600 + 400 * t: -400 here and -240 at t = 0.9, where the labels are
    // already half faded.
    ExpectBanner(-400, 1);
    StepFrames(8, kFrame);  // t = 0.9
    ExpectBanner(-240, 0.5f);
    StepFrames(1, kFrame);  // t = 0.95
    EXPECT_TRUE(uiMgr->perfectContainer->activeSelf());
    // Twenty frames make exactly 1.25 s on paper, but twenty additions of 0.05 may round to just
    // below 1. The twenty-first frame covers that case.
    StepFrames(2, kFrame);  // t reaches 1 at 1.25 s: the first frame at or past it hides the banner
    EXPECT_FALSE(uiMgr->perfectContainer->activeSelf());
    // The sequence must end once the banner is hidden, not keep running unseen.
    EXPECT_EQ(scene().runningSequenceCount(), 0u);
}

}  // namespace
}  // namespace spinfall
