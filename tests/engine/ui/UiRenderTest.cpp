// The canvas's draw list through the real renderer: what the player sees.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Draws a real frame in a hidden window and reads its pixels back. The window and renderer are
// shared by the whole suite, while each test builds its own scene.
class UiRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.title = "UiRenderTest";
        settings.vsync = false;
        settings.hidden = true;
        window = Window::Open(settings, error);
        // A failure in either step leaves the renderer null and its reason in the shared error
        // text, which the skip message prints.
        if (window) renderer = Renderer::Create(*window, error);
    }
    static void TearDownTestSuite() {
        // The renderer was created on the window, so it has to go first.
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // Skipping here also keeps the test body from running, so it can use the renderer and
        // canvas without checking them.
        if (!renderer) GTEST_SKIP() << "no display or GL context: " << error;
        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>().backgroundColor = Color(0.1f, 0.1f, 0.3f, 1.0f);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        scene.Begin();
    }
    RectTransform& AddElement(const char* name, glm::vec2 size, glm::vec2 position) {
        GameObject& object = scene.CreateObject(name, &canvas->transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }
    // The size comes from the window's real drawable area, so tests must not assume a scale but
    // measure elements after this call.
    FrameImage Render() {
        const glm::vec2 screen(window->drawableSize());
        const UiDrawList list = scene.System<UiSystem>().BuildDrawList(screen);
        renderer->Render(scene, &list);
        return renderer->ReadFrame();
    }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::string error;
    ServiceRegistry services;
    Time time;
    // Members are initialised in the order they are declared, so the scene has to stay below the
    // time and services passed to it.
    Scene scene{"UiRender", time, services};
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, RoundedButtonWithUprightLabel) {
    RectTransform& buttonRect = AddElement("button", {600, 240}, {0, 0});
    auto& plate = buttonRect.gameObject().AddComponent<Image>();
    plate.color = Color(0.9f, 0.2f, 0.2f, 1.0f);
    plate.cornerRadius = 80;
    buttonRect.gameObject().AddComponent<Button>();
    RectTransform& labelRect = AddElement("label", {600, 240}, {0, 0});
    auto& label = labelRect.gameObject().AddComponent<Text>();
    label.text.assign(1, 'T');  // (assigning "T" trips a false -Wrestrict in GCC 12)
    label.fontSize = 200;

    const FrameImage frame = Render();
    ASSERT_GT(frame.width, 0);
    // Read after rendering, when the canvas has been laid out for the real drawable size.
    const UiRect button = buttonRect.rectInPixels();
    const auto px = [&](float x, float y) { return frame.At(static_cast<int>(x), static_cast<int>(y)); };

    // At mid height the left edge is straight: the two corner radii take 160 of the 240 units.
    const uint8_t* side = px(button.min.x + 4, button.center().y);
    EXPECT_GT(side[0], 180);
    EXPECT_LT(side[1], 90) << "the plate is red beside the label";
    // The plate's red would be about 230 here and the background's about 25, so the limit of 80
    // tells them apart clearly.
    const uint8_t* corner = px(button.min.x + 2, button.min.y + 2);
    EXPECT_LT(corner[0], 80) << "the rounded corner leaves the background showing";

    // "T" is upright: its bar (near the top of the glyph box) is much wider than its stem.
    const UiImage& glyphs = label.image();
    // Rounded to a whole pixel so that rows of the glyph image line up with rows of the frame.
    const glm::vec2 origin = glm::round(button.center() - glm::vec2(glyphs.width, glyphs.height) * 0.5f);
    auto whiteRun = [&](int row) {
        int run = 0;
        for (int x = 0; x < glyphs.width; ++x) {
            const uint8_t* p = frame.At(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + row);
            // All three channels must be bright, which keeps out the plate, whose green and blue
            // are low.
            run += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
        return run;
    };
    int topRun = 0, bottomRun = 0;
    // Rows count upwards from the bottom, so the upper half of the image is the second half of the
    // range. A flipped "T" would put its bar in the other loop and fail the check below.
    for (int row = glyphs.height / 2; row < glyphs.height; ++row) topRun = std::max(topRun, whiteRun(row));
    for (int row = 0; row < glyphs.height / 2; ++row) bottomRun = std::max(bottomRun, whiteRun(row));
    EXPECT_GT(topRun, 2 * bottomRun) << "top half " << topRun << " px, bottom half " << bottomRun << " px";
}

}  // namespace
}  // namespace engine
