/*
 * Feeds pointer samples to a button on the test canvas and checks clicks, tint and listeners. A
 * press begins when the pointer goes down over the button, and the click comes on release if the
 * pointer was last over it. Most tests share one button, whose listener from SetUp counts into
 * clicks. Colours are read from the draw list, so they are what would be drawn.
 */
#include "engine/ui/Button.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using testing::UiFixture;

// The button covers pixels (170, 430)-(370, 530) of the 540 x 960 window.
class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        // The override hides the base fixture's SetUp, so it has to be called here.
        UiFixture::SetUp();
        rect = &AddElement("button", {400, 200});
        image = &rect->gameObject().AddComponent<Image>();
        button = &rect->gameObject().AddComponent<Button>();
        button->AddClickListener([this] { ++clicks; });
    }

    // At half a pixel per unit, kInside is the button's centre, kInsideEdge lies 5 pixels in from
    // its lower left corner, and kOutside is 70 pixels above its top edge at 530.
    static constexpr glm::vec2 kInside{270, 480}, kInsideEdge{175, 435}, kOutside{270, 600};

    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenPressedAndReleasedOverIt) {
    struct Sample {
        glm::vec2 point;
        bool down;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        int clicks;
    };
    const Sample up{{0, 0}, false};  // a lifted finger has no position
    const Case cases[] = {
        {"down and up inside", {{kInside, true}, up}, 1},
        {"held for frames, moving inside", {{kInside, true}, {kInsideEdge, true}, {kInside, true}, up}, 1},
        {"down inside, up outside", {{kInside, true}, {kOutside, true}, up}, 0},
        {"slides off and back on", {{kInside, true}, {kOutside, true}, {kInside, true}, up}, 1},
        {"down outside, up inside", {{kOutside, true}, {kInside, true}, up}, 0},
        {"two taps", {{kInside, true}, up, {kInside, true}, up}, 2},
        {"still held", {{kInside, true}, {kInside, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same button, so the count starts again for each.
        clicks = 0;
        for (const Sample& s : c.samples) Pointer(s.point, s.down);
        EXPECT_EQ(clicks, c.clicks);
        // Comes after the check because in the \"still held\" case this release itself clicks.
        // Without it the next case would begin with the pointer already down.
        Pointer({0, 0}, false);  // release before the next case
    }
}

TEST_F(ButtonTest, TintsItsImageWhilePressedAndOverIt) {
    // Builds a new draw list on each call, so it sees the current tint; at(0) throws if the image
    // is not drawn.
    auto drawnColor = [this] { return canvas->BuildDrawList(kScreen).quads.at(0).color; };
    image->color = Color(0.4f, 0.8f, 1.0f, 1.0f);
    EXPECT_EQ(drawnColor(), image->color);

    Pointer(kInside, true);
    EXPECT_TRUE(button->isPressed());
    // The tint multiplies the image's colour channel by channel: green is 0.8 times the tint's
    // green.
    EXPECT_FLOAT_EQ(drawnColor().g, 0.8f * button->pressedTint.g);
    Pointer(kOutside, true);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(drawnColor(), image->color);
    Pointer(kInside, true);
    Pointer({0, 0}, false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(drawnColor(), image->color) << "the image's own colour is never changed";
}

TEST_F(ButtonTest, NoClickWhenHiddenDisabledOrCovered) {
    // Hidden while pressed: the press is dropped.
    Pointer(kInside, true);
    rect->gameObject().SetActive(false);
    Pointer({0, 0}, false);
    rect->gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);

    // Not interactable: dimmed, no press, no click, and Click() does nothing.
    button->SetInteractable(false);
    EXPECT_EQ(image->tint(), button->disabledTint);
    Pointer(kInside, true);
    EXPECT_FALSE(button->isPressed());
    Pointer({0, 0}, false);
    button->Click();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);

    // A raycast target over the button takes the press.
    RectTransform& cover = AddElement("cover", {1080, 1920});
    cover.raycastTarget = true;
    Pointer(kInside, true);
    Pointer({0, 0}, false);
    EXPECT_EQ(clicks, 0);
    cover.gameObject().SetActive(false);
    Pointer(kInside, true);
    Pointer({0, 0}, false);
    // The first click counted in this test: hiding the cover gives the button its presses back.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersRunInOrderAndOneAddedDuringAClickWaitsForTheNext) {
    std::vector<int> calls;
    // Drops the counting listener from SetUp, so the calls come from the listeners added here.
    button->RemoveAllListeners();
    button->AddClickListener([&] { calls.push_back(1); });
    button->AddClickListener([&] {
        calls.push_back(2);
        // The size is 2 only during the first click, so the third listener is added once. The
        // second click finds sizes 3 and 4 and adds nothing.
        if (calls.size() == 2) button->AddClickListener([&] { calls.push_back(3); });
    });
    Pointer(kInside, true);
    Pointer({0, 0}, false);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    button->Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST_F(ButtonTest, AButtonWithoutARectTransformReportsIt) {
    std::vector<std::string> errors;
    auto old = SetLogSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::kError) errors.push_back(m);
    });
    scene().CreateObject("bare").AddComponent<Button>();
    // Restored before the checks, because the sink refers to the local errors vector.
    SetLogSink(std::move(old));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'bare'"), std::string::npos);
}

}  // namespace
}  // namespace engine
