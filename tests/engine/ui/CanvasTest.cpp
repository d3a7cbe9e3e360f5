/*
 * Checks how a canvas turns its tree of elements into hits and quads. Both follow the hierarchy: a
 * parent comes before its children and earlier siblings before later ones, so the last shown
 * target under a point takes the hit. The UiSystem then combines the canvases by sortOrder. Sizes
 * are given in layout units and points in pixels, two units to a pixel, with y growing upwards.
 */
#include "engine/ui/Canvas.h"

#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

class CanvasTest : public UiFixture {
protected:
    // An element with a flat image whose red channel names it in the draw list.
    RectTransform& AddImage(const char* name, float id, glm::vec2 size, glm::vec2 position = {0, 0},
                            Transform* parent = nullptr) {
        RectTransform& rect = AddElement(name, size, position, parent);
        rect.gameObject().AddComponent<Image>().color = Color(id, 0, 0, 1);
        return rect;
    }
    // Gives the red channels in drawing order, so a test can compare the whole order with a list
    // of ids.
    std::vector<float> DrawnIds() {
        std::vector<float> ids;
        for (const UiQuad& quad : canvas->BuildDrawList(kScreen).quads) ids.push_back(quad.color.r);
        return ids;
    }
};

// A 400 x 200 unit button in the middle of the 540 x 960 window covers pixels (170, 430)-(370, 530).
TEST_F(CanvasTest, HitTestFindsTheButtonAndMissesTheSpaceBesideIt) {
    AddElement("background panel", {1080, 1920});  // not a raycast target
    RectTransform& button = AddElement("button", {400, 200});
    button.gameObject().AddComponent<Image>();
    // The test does not set raycastTarget on this element; being hit comes from the components
    // added to it.
    button.gameObject().AddComponent<Button>();

    struct Case {
        glm::vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {{270, 480}, true},  {{171, 431}, true},  {{369, 529}, true},  // centre and just inside corners
        {{160, 480}, false}, {{380, 480}, false},                      // left and right of it
        {{270, 425}, false}, {{270, 535}, false}, {{10, 10}, false},   // below, above, far away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        // With a single canvas in play, the canvas and the UiSystem must give the same answer.
        EXPECT_EQ(canvas->HitTest(c.point), c.hit ? &button : nullptr);
        EXPECT_EQ(ui->HitTest(c.point), c.hit ? &button : nullptr);
    }
}

TEST_F(CanvasTest, HitTestTakesTheTopmostShownTarget) {
    // 800 units are 400 pixels, so the parent covers (70, 280)-(470, 680). The point (270, 650)
    // used below lies in it but above the child, which ends at y 530.
    RectTransform& parent = AddElement("parent", {800, 800});
    parent.raycastTarget = true;
    RectTransform& child = AddElement("child", {200, 200}, {0, 0}, &parent.transform());
    child.raycastTarget = true;
    RectTransform& label = AddElement("label over child", {200, 200}, {0, 0}, &parent.transform());
    // Moved 200 units, which is 100 pixels, to the right, it covers x 320 to 420. The point named
    // right lies on its left edge, which counts as inside.
    RectTransform& later = AddElement("later sibling", {200, 200}, {200, 0});
    later.raycastTarget = true;

    const glm::vec2 centre(270, 480), right(320, 480);
    EXPECT_EQ(canvas->HitTest(centre), &child) << "a child is over its parent; a non-target does not block";
    EXPECT_EQ(canvas->HitTest(right), &later) << "a later sibling is over an earlier one";
    EXPECT_EQ(canvas->HitTest({270, 650}), &parent);

    child.gameObject().SetActive(false);
    // The label was passed over while it was no target; with the child hidden and the flag set, it
    // takes the same point.
    label.raycastTarget = true;
    EXPECT_EQ(canvas->HitTest(centre), &label);
    parent.gameObject().SetActive(false);
    EXPECT_EQ(canvas->HitTest(centre), nullptr) << "hiding a parent hides its subtree";
    canvas->gameObject().SetActive(false);
    // The later sibling is still active and a target itself, so the null comes from the hidden
    // canvas alone.
    EXPECT_EQ(ui->HitTest(right), nullptr) << "a hidden canvas takes no hits";
}

TEST_F(CanvasTest, DrawsShownGraphicsInHierarchyOrder) {
    RectTransform& a = AddImage("a", 0.1f, {400, 400});
    AddImage("a1", 0.2f, {100, 100}, {0, 0}, &a.transform());
    AddImage("a2", 0.3f, {100, 100}, {0, 0}, &a.transform());
    AddImage("b", 0.4f, {100, 100});
    RectTransform& hidden = AddImage("hidden", 0.5f, {100, 100});
    AddImage("under hidden", 0.6f, {100, 100}, {0, 0}, &hidden.transform());
    hidden.gameObject().SetActive(false);
    // An object without a RectTransform is not part of the UI, and neither is its subtree.
    GameObject& plain = scene().CreateObject("plain", &canvas->transform());
    AddImage("under plain", 0.7f, {100, 100}, {0, 0}, &plain.transform());

    // Depth first: a, then its two children, then b. The hidden element is left out together with
    // its child, though that child is active itself.
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    hidden.gameObject().SetActive(true);
    // Showing the parent brings both back at their place in the hierarchy, while 0.7 stays out
    // because its parent has no RectTransform.
    EXPECT_EQ(DrawnIds(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
}

TEST_F(CanvasTest, CanvasesDrawAndHitBySortOrder) {
    GameObject& overlayObject = scene().CreateObject("Overlay canvas");
    auto& overlay = overlayObject.AddComponent<Canvas>();
    overlay.sortOrder = 1;
    RectTransform& top = AddElement("top", {200, 200}, {0, 0}, &overlayObject.transform());
    top.gameObject().AddComponent<Image>().color = Color(0.9f, 0, 0, 1);
    top.raycastTarget = true;
    RectTransform& below = AddElement("below", {200, 200});
    below.gameObject().AddComponent<Image>().color = Color(0.1f, 0, 0, 1);
    below.raycastTarget = true;

    // The system's list holds both canvases, lowest sortOrder first, so the overlay's quad comes
    // last and is drawn on top.
    const UiDrawList list = ui->BuildDrawList(kScreen);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_FLOAT_EQ(list.quads[0].color.r, 0.1f);
    EXPECT_FLOAT_EQ(list.quads[1].color.r, 0.9f);
    EXPECT_EQ(ui->HitTest({270, 480}), &top);
    // Nothing is created again here: the changed order must count at the next hit test.
    overlay.sortOrder = -1;
    EXPECT_EQ(ui->HitTest({270, 480}), &below);
}

TEST_F(CanvasTest, RoundedImageCoversItsRectangleWithRoundCorners) {
    RectTransform& rect = AddElement("rounded", {400, 200});  // (170, 430)-(370, 530)
    auto& image = rect.gameObject().AddComponent<Image>();
    image.cornerRadius = 40;  // 20 pixels
    const UiDrawList list = canvas->BuildDrawList(kScreen);
    // Three columns by three rows: four corners, four edges and the middle.
    ASSERT_EQ(list.quads.size(), 9u);
    float area = 0;
    for (const UiQuad& quad : list.quads) {
        EXPECT_EQ(quad.image, &Image::RoundedCornerTexture());
        area += (quad.max.x - quad.min.x) * (quad.max.y - quad.min.y);
    }
    EXPECT_FLOAT_EQ(area, 200.0f * 100.0f) << "the nine pieces tile the rectangle";
    EXPECT_EQ(list.quads[0].min, glm::vec2(170, 430));
    // The first piece is the lower left corner, 20 pixels on each side, from (170, 430) to (190,
    // 450).
    EXPECT_EQ(list.quads[0].max, glm::vec2(190, 450));
    const UiImage& texture = Image::RoundedCornerTexture();
    EXPECT_EQ(texture.rgba[3], 0) << "the corner texel is outside the curve";
    // Each texel has four bytes, RGBA, so the index is row times width plus column, times 4, and
    // alpha is 3 further on. The middle must be fully opaque.
    const size_t middle = (static_cast<size_t>(texture.height / 2) * texture.width + texture.width / 2) * 4;
    EXPECT_EQ(texture.rgba[middle + 3], 255);

    // A radius larger than half the shorter side is cut to it: no piece overlaps another.
    image.cornerRadius = 1000;
    // Half the shorter side is 100 units, or 50 pixels, so two corners fill the height of 100 and
    // leave no middle row. The number of quads is therefore not checked, but overlapping pieces
    // would push the summed area above 20000.
    const UiDrawList capped = canvas->BuildDrawList(kScreen);
    area = 0;
    for (const UiQuad& quad : capped.quads) area += (quad.max.x - quad.min.x) * (quad.max.y - quad.min.y);
    EXPECT_FLOAT_EQ(area, 200.0f * 100.0f);
}

}  // namespace
}  // namespace engine
