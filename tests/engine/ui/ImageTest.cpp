#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

using testing::UiFixture;

using ImageTest = UiFixture;

// A 400 x 200 unit element in the middle of the 540 x 960 window covers pixels (170, 430)-(370, 530).
TEST_F(ImageTest, RotationTurnsPlainAndTexturedQuadsAboutTheirCentre) {
    RectTransform& rect = AddElement("turned", {400, 200});
    auto& image = rect.gameObject().AddComponent<Image>();
    image.rotation = 30;
    UiDrawList list = canvas->BuildDrawList(kScreen);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.quads[0].rotation, 30.0f);
    EXPECT_EQ(list.quads[0].min, glm::vec2(170, 430)) << "the quad keeps its upright rectangle";
    EXPECT_EQ(list.quads[0].max, glm::vec2(370, 530));

    // A fitted texture is centred in the rectangle, so it turns about the same point.
    UiImage square;
    square.width = square.height = 4;
    square.rgba.assign(4 * 4 * 4, 255);
    image.texture = &square;
    image.preserveAspect = true;
    list = canvas->BuildDrawList(kScreen);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.quads[0].rotation, 30.0f);
    EXPECT_EQ(list.quads[0].min, glm::vec2(220, 430));
    EXPECT_EQ(list.quads[0].max, glm::vec2(320, 530));
}

TEST_F(ImageTest, RoundedImageTurnsAsOnePiece) {
    RectTransform& rect = AddElement("rounded", {400, 200});  // centre (270, 480)
    auto& image = rect.gameObject().AddComponent<Image>();
    image.cornerRadius = 40;  // 20 pixels
    const UiDrawList upright = canvas->BuildDrawList(kScreen);
    image.rotation = 90;
    const UiDrawList turned = canvas->BuildDrawList(kScreen);
    ASSERT_EQ(turned.quads.size(), upright.quads.size());

    // A quarter turn counter-clockwise takes an offset (x, y) from the centre to (-y, x).
    const glm::vec2 centre(270, 480);
    for (size_t i = 0; i < turned.quads.size(); ++i) {
        SCOPED_TRACE(i);
        const UiQuad& a = upright.quads[i];
        const UiQuad& b = turned.quads[i];
        EXPECT_FLOAT_EQ(b.rotation, 90.0f);
        EXPECT_EQ(b.max - b.min, a.max - a.min) << "each piece keeps its size";
        const glm::vec2 d = (a.min + a.max) * 0.5f - centre;
        const glm::vec2 moved = (b.min + b.max) * 0.5f - centre;
        EXPECT_NEAR(moved.x, -d.y, 1e-3f);
        EXPECT_NEAR(moved.y, d.x, 1e-3f);
        EXPECT_EQ(b.uvMin, a.uvMin);
        EXPECT_EQ(b.uvMax, a.uvMax);
    }
}

}  // namespace
}  // namespace engine
