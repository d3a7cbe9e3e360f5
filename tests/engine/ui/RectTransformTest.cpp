/*
 * Checks how anchors, pivot, position and size in layout units become pixel rectangles with y
 * pointing up. The canvas first picks one scale for the window, then each element is resolved
 * inside its parent's rectangle and follows the parent's local scale. The tests compare these
 * rectangles with ones worked out by hand, and once with the quad that the draw list gives for the
 * same element.
 */
#include "engine/ui/RectTransform.h"

#include <string>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

// Allows a thousandth of a pixel for rounding in the float arithmetic.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

TEST(CanvasScaleTest, FitsTheWholeReferenceScreenInsideAnyWindow) {
    struct Case {
        glm::vec2 window;
        float scale;
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 these are 1.78
    // and 0.5625, so the window measures about 3413 x 1920 units and the whole reference screen
    // fits.
    const Case cases[] = {
        {{1080, 1920}, 1.0f},    {{540, 960}, 0.5f},  // the reference shape
        {{1920, 1080}, 0.5625f},                      // landscape: height decides
        {{1080, 2400}, 1.0f},                         // taller phone: width decides
        {{1440, 1920}, 1.0f},                         // wider than portrait: height decides
    };
    ServiceRegistry services;
    Time time;
    Scene scene("Test", time, services);
    auto& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
        canvas.SetScreenSize(c.window);
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        const glm::vec2 units = c.window / canvas.scaleFactor();
        EXPECT_GE(units.x, 1080.0f - 1e-3f);
        EXPECT_GE(units.y, 1920.0f - 1e-3f);
    }
}

using RectTransformTest = UiFixture;

// The window is 540 x 960: half a pixel per unit.
TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeResolveToPixels) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected;
    };
    // The size delta is added to the span between the anchors. The bottom strip spans 1080 x 0
    // units, so a delta of (0, 200) makes it 1080 x 200; its pivot at the bottom edge sits at y =
    // 100, giving units 100 to 300, or pixels 50 to 150.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
        {"offset from centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, -200},
         {200, 100},
         {{270, 355}, {370, 405}}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {{10, 10}, {530, 950}}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}, {{10, 15}, {60, 40}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {{480, 920}, {530, 945}}},
        {"strip along the bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 100}, {0, 200}, {{0, 50}, {540, 150}}},
        {"pivot at top, anchored top",
         {.5f, 1},
         {.5f, 1},
         {.5f, 1},
         {0, -100},
         {400, 200},
         {{170, 810}, {370, 910}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = AddElement(c.name, c.sizeDelta, c.position);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.pivot = c.pivot;
        ExpectRect(rect.rectInPixels(), c.expected);
    }
}

TEST_F(RectTransformTest, ChildrenResolveInsideTheirParentAndFollowItsScale) {
    RectTransform& panel = AddElement("panel", {800, 400}, {0, 200});  // (70, 480)-(470, 680)
    RectTransform& child = AddElement("child", {-100, 0}, {0, 0}, &panel.transform());
    child.SetAnchors({0, 0}, {1, 0.5f});
    child.pivot = {0, 0};
    // The anchors span 800 x 200 units of the panel; the delta takes 100 off the width, leaving
    // 350 x 100 pixels from the panel's lower left corner.
    ExpectRect(child.rectInPixels(), {{70, 480}, {420, 580}});

    // Scaling the panel about its pivot (its centre) scales the child with it.
    panel.transform().SetLocalScale({2, 2, 1});
    // The centre (270, 580) stays put while the half size grows from (200, 100) to (400, 200).
    // Parts outside the window are not cut off.
    ExpectRect(panel.rectInPixels(), {{-130, 380}, {670, 780}});
    ExpectRect(child.rectInPixels(), {{-130, 380}, {570, 580}});

    // The draw list places an image on the child at the same pixels.
    child.gameObject().AddComponent<Image>();
    const UiDrawList list = canvas->BuildDrawList(kScreen);
    // The panel has no image of its own, so the only quad is the child's.
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectRect({list.quads[0].min, list.quads[0].max}, child.rectInPixels());
}

TEST_F(RectTransformTest, EdgeAnchoredElementsFollowTheEdgesOfAWideWindow) {
    RectTransform& topBar = AddElement("top bar", {0, 200});
    topBar.SetAnchors({0, 1}, {1, 1});
    topBar.pivot = {0.5f, 1};
    RectTransform& reference = AddElement("reference screen", {1080, 1920});

    // Both elements exist before the resize and must follow it. The bar's 200 units become 112.5
    // pixels below the top edge; the reference screen is 607.5 pixels wide, leaving 656.25 on
    // either side.
    ui->SetScreenSize({1920, 1080});  // 0.5625 pixels per unit
    ExpectRect(topBar.rectInPixels(), {{0, 967.5f}, {1920, 1080}});
    ExpectRect(reference.rectInPixels(), {{656.25f, 0}, {1263.75f, 1080}});
}

}  // namespace
}  // namespace engine
