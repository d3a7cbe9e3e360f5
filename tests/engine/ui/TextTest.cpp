/*
 * Checks how a label turns its text into an image and where the quad showing that image lands.
 * Building the draw list is what brings the image up to date, so the tests change the label, draw,
 * and only then read the image or its version number. Font size, outline and shadow are given in
 * layout units and scaled to pixels with the canvas. The last tests cover a font that cannot be
 * found and the lookup of one that can.
 */
#include "engine/ui/Text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

// Pixels are four bytes with alpha last, hence the start at 3. Partly covered pixels at glyph
// edges are not counted.
int OpaquePixels(const UiImage& image) {
    int count = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) count += image.rgba[i] == 255;
    return count;
}

// A 600 x 200 unit label in the middle of the 540 x 960 window: pixels (120, 430)-(420, 530).
class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        rect = &AddElement("label", {600, 200});
        label = &rect->gameObject().AddComponent<Text>();
        label->text = "LEVEL 12";
        label->fontSize = 80;  // 40 pixels
    }
    UiDrawList Draw(glm::vec2 screen = kScreen) { return canvas->BuildDrawList(screen); }

    RectTransform* rect = nullptr;
    Text* label = nullptr;
};

TEST_F(TextTest, RendersGlyphsIntoAnImageDrawnAsOneQuad) {
    const UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    const UiImage& image = label->image();
    // The quad points at the label's own image and holds no copy, so the label must outlive the
    // draw list.
    EXPECT_EQ(list.quads[0].image, &image);
    ASSERT_FALSE(image.empty());
    EXPECT_GT(image.width, image.height);
    EXPECT_GT(OpaquePixels(image), 100);
    EXPECT_GE(image.height, 40) << "font size 80 units is 40 pixels here";
    EXPECT_LT(image.height, 80);
    // One image pixel covers one window pixel, so the glyphs are not stretched.
    EXPECT_EQ(list.quads[0].max - list.quads[0].min, glm::vec2(image.width, image.height));

    // The colour's red, green and blue are in the pixels; alpha is left to the quad.
    label->color = Color(1.0f, 0.5f, 0.0f, 0.25f);
    // The image reference taken above stays in use: the label redraws into the same object.
    const UiDrawList coloured = Draw();
    EXPECT_FLOAT_EQ(coloured.quads[0].color.a, 0.25f);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // A fully covered pixel shows the plain colour, with green 0.5 * 255 = 127.5 rounded up to
        // 128. One such pixel is enough.
        if (image.rgba[i + 3] != 255) continue;
        EXPECT_EQ(image.rgba[i], 255);
        EXPECT_EQ(image.rgba[i + 1], 128);
        EXPECT_EQ(image.rgba[i + 2], 0);
        break;
    }
}

TEST_F(TextTest, RasterisesAgainOnlyWhenWhatItShowsChanges) {
    Draw();
    uint64_t version = label->image().version;
    // Stores the new version each time, so each call reports only what changed since the call
    // before.
    auto rebuilt = [&] {
        Draw();
        const bool changed = label->image().version != version;
        version = label->image().version;
        return changed;
    };
    EXPECT_FALSE(rebuilt()) << "nothing changed";
    StepFrames(3);
    EXPECT_FALSE(rebuilt()) << "frames alone change nothing";

    label->color.a = 0.5f;
    EXPECT_FALSE(rebuilt()) << "alpha is a tint of the quad";
    rect->transform().SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_FALSE(rebuilt()) << "local scale stretches the quad";
    rect->anchoredPosition = {100, 100};
    EXPECT_FALSE(rebuilt()) << "moving the label";

    label->text = "LEVEL 13";
    EXPECT_TRUE(rebuilt());
    label->fontSize = 100;
    EXPECT_TRUE(rebuilt());
    // Alpha keeps the 0.5 set earlier, so the rebuild is due to red, green and blue alone.
    label->color = Color(0.2f, 0.4f, 0.6f, 0.5f);
    EXPECT_TRUE(rebuilt());
    const int width = label->image().width;
    // The canvas scale goes from 0.5 to 1, so the glyphs grow from 50 to 100 pixels. The width
    // should roughly double; asking for more than one and a half times leaves room for rounding in
    // the glyph widths.
    Draw({1080, 1920});
    EXPECT_NE(label->image().version, version) << "a new canvas scale";
    EXPECT_GT(label->image().width, width * 3 / 2);
}

TEST_F(TextTest, AlignsTheTextBlockInsideItsRectangle) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
        const char* name;
    };
    const Case cases[] = {
        {HorizontalAlign::kLeft, VerticalAlign::kTop, "left top"},
        {HorizontalAlign::kCenter, VerticalAlign::kMiddle, "centre middle"},
        {HorizontalAlign::kRight, VerticalAlign::kBottom, "right bottom"},
    };
    const UiRect area = rect->rectInPixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->horizontalAlign = c.horizontal;
        label->verticalAlign = c.vertical;
        const UiQuad quad = Draw().quads.at(0);
        switch (c.horizontal) {
            case HorizontalAlign::kLeft:
                EXPECT_EQ(quad.min.x, area.min.x);
                break;
            case HorizontalAlign::kCenter:
                // Comparing the sum of both edges with twice the centre lets the quad sit half a
                // pixel off, as an image of odd width does when it starts on a whole pixel.
                EXPECT_NEAR(quad.min.x + quad.max.x, 2 * area.center().x, 1.0f);
                break;
            case HorizontalAlign::kRight:
                EXPECT_EQ(quad.max.x, area.max.x);
                break;
        }
        switch (c.vertical) {
            case VerticalAlign::kTop:
                EXPECT_EQ(quad.max.y, area.max.y);
                break;
            case VerticalAlign::kMiddle:
                EXPECT_NEAR(quad.min.y + quad.max.y, 2 * area.center().y, 1.0f);
                break;
            case VerticalAlign::kBottom:
                EXPECT_EQ(quad.min.y, area.min.y);
                break;
        }
    }
}

TEST_F(TextTest, OutlineAndShadowWidenTheImageAndKeepTheGlyphBoxAligned) {
    label->horizontalAlign = HorizontalAlign::kLeft;
    Draw();
    // Copied as numbers because the next draw changes the image.
    const int plainWidth = label->image().width, plainHeight = label->image().height;

    label->outlineWidth = 4;  // 2 pixels
    label->outlineColor = Color::Black();
    label->shadowOffset = {6, -6};  // 3 pixels right and down
    const UiQuad quad = Draw().quads.at(0);
    const UiImage& image = label->image();
    // The outline adds 2 pixels on both sides, the shadow 3 on one side only: 7 more in each
    // direction.
    EXPECT_EQ(image.width, plainWidth + 2 * 2 + 3);
    EXPECT_EQ(image.height, plainHeight + 2 * 2 + 3);
    // The shadow falls to the right and so does not move the left edge.
    EXPECT_EQ(quad.min.x, rect->rectInPixels().min.x - 2) << "the outline hangs out to the left";
    bool foundBlack = false;
    // The alpha test rules out empty pixels, whose colour bytes may be zero too.
    for (size_t i = 0; i < image.rgba.size() && !foundBlack; i += 4)
        foundBlack = image.rgba[i + 3] > 200 && image.rgba[i] == 0 && image.rgba[i + 1] == 0;
    EXPECT_TRUE(foundBlack) << "outline pixels";
}

TEST_F(TextTest, MultipleLinesStackAndEmptyTextDrawsNothing) {
    Draw();
    const int oneLine = label->image().height;
    label->text = "LEVEL\n12";
    Draw();
    EXPECT_GT(label->image().height, oneLine * 3 / 2);
    label->text = "";
    // An empty label gives no quad at all, not one with an empty image.
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(TextTest, AMissingFontIsReportedOnceAndTheRestOfTheUiStillDraws) {
    std::vector<std::string> errors;
    // The sink writes to a local list, so the old one must be put back before this test can
    // return.
    auto old = SetLogSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::kError) errors.push_back(m);
    });
    label->font = "/nonexistent/NoSuchFont.ttf";
    AddElement("panel", {100, 100}).gameObject().AddComponent<Image>();
    const UiDrawList first = Draw();
    // New text and a new scale would each call for fresh glyphs, yet the second draw must not
    // report the font again.
    label->text = "changed";
    const UiDrawList second = Draw({1080, 1920});
    // Comes before the checks because a failing ASSERT leaves the function at once and would leave
    // the sink pointing at a dead list.
    SetLogSink(std::move(old));

    EXPECT_EQ(first.quads.size(), 1u) << "only the panel";
    EXPECT_EQ(second.quads.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    // The message has to name the package that supplies the font.
    EXPECT_NE(errors[0].find(FontCache::kFontPackage), std::string::npos);
}

TEST(FontCacheTest, FindsTheGameFontThroughFontconfig) {
    const auto file = FontCache::Instance().FindFile("DejaVu Sans:bold");
    ASSERT_TRUE(file.has_value()) << "install " << FontCache::kFontPackage;
    // Fontconfig can answer with a near match when a font is not installed, so finding some file
    // is not enough.
    EXPECT_NE(file->find("DejaVuSans-Bold"), std::string::npos) << *file;
}

}  // namespace
}  // namespace engine
