/*
 * Checks the path and the clock of TouchIcon on a scene object that also has a RectTransform. The
 * tests set t by hand and call UpdatePosition, or let StepFrames advance t, then compare t and
 * anchoredPosition. One cycle is 2 long: out while t runs from 0 to 1, back until 2.
 */
#include "input/TouchIcon.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

class TouchIconTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        Load([this](engine::Scene& s) {
            engine::GameObject& object = s.CreateObject("Finger");
            rect = &object.AddComponent<engine::RectTransform>();
            icon = &object.AddComponent<TouchIcon>();
        });
    }
    glm::vec2 Position() const { return rect->anchoredPosition; }

    engine::RectTransform* rect = nullptr;
    TouchIcon* icon = nullptr;
};

TEST_F(TouchIconTest, GlidesOutAlongTheCurveAndBack) {
    struct Case {
        float t;
        glm::vec2 position;
    };
    // The x coordinate grows evenly and y with the square: at 0.5, x = 200 + 300 * 0.5 = 350 and y
    // = -700 + 200 * 0.25 = -650.
    for (const Case& c : {Case{0, {200, -700}}, Case{0.5f, {350, -650}}, Case{1, {500, -500}},
                          Case{1.5f, {350, -650}}, Case{2, {200, -700}}}) {
        SCOPED_TRACE(c.t);
        icon->t = c.t;
        icon->UpdatePosition();
        EXPECT_NEAR(Position().x, c.position.x, 1e-3f);
        EXPECT_NEAR(Position().y, c.position.y, 1e-3f);
    }
}

TEST_F(TouchIconTest, ClockStartsAtZeroWrapsOnceAndStandsStillWhileHidden) {
    StepFrames(5, 0.05f);  // starts at 0, then five frames
    EXPECT_NEAR(icon->t, 0.25f, 1e-5f);

    // 1.99 + 0.05 = 2.04 passes the end of the cycle; the excess of 0.04 must be kept, not reset
    // to 0.
    icon->t = 1.99f;
    StepFrames(1, 0.05f);
    EXPECT_NEAR(icon->t, 0.04f, 1e-5f);
    EXPECT_NEAR(Position().x, 212.0f, 1e-3f);
    EXPECT_NEAR(Position().y, -699.68f, 1e-3f);

    icon->gameObject().SetActive(false);
    StepFrames(10, 0.05f);
    EXPECT_NEAR(icon->t, 0.04f, 1e-5f);
    icon->gameObject().SetActive(true);
    StepFrames(1, 0.05f);
    EXPECT_NEAR(icon->t, 0.09f, 1e-5f) << "continues from where it stopped";
}

}  // namespace
}  // namespace spinfall
