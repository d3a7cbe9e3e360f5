/*
 * Feeds hand-built SDL events to Input and checks the state a game would read from it: touches,
 * mouse buttons and typed text. HandleEvent and the injected touches change that state at once,
 * while BeginFrame opens the next frame, which ages touch phases, clears button edges and drops
 * touches that have ended. The order of those calls is therefore what most cases exercise.
 * Positions come in with y down and are expected back in screen pixels with y up.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

// x and y are fractions of the window from 0 to 1, with y down. The other fields, the motion
// deltas among them, stay zero.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// x and y are in window units rather than pixels, with y down.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A high-DPI screen: 100 x 200 pixels shown in a 50 x 100 window.
class InputTest : public ::testing::Test {
protected:
    // Both axes scale by 2 from window units to pixels, so a mix-up of the two sizes shows in the
    // results.
    void SetUp() override { input.SetScreenSize({100, 200}, {50, 100}); }
    Input input;
};

TEST_F(InputTest, SdlCoordinatesBecomeBottomLeftPixels) {
    struct Case {
        const char* name;
        SDL_Event event;
        glm::vec2 expected;
    };
    // For the first case, x is 10 * 2 = 20 and y is 200 - 30 * 2 = 140. For the first finger, x is
    // 0.25 * 100 = 25 and y is 200 - 0.25 * 200 = 150.
    const Case cases[] = {
        {"mouse in window units, y down",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30),
         {20, 140}},
        {"mouse at the top-left corner", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), {0, 200}},
        {"finger normalised over the window", Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), {25, 150}},
        {"finger at the bottom-right corner", Finger(SDL_FINGERDOWN, 7, 1, 1), {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each case keeps an earlier finger from still holding index 0, which is
        // read below.
        Input fresh;
        fresh.SetScreenSize({100, 200}, {50, 100});
        fresh.HandleEvent(c.event);
        const glm::vec2 got =
            c.event.type == SDL_FINGERDOWN ? fresh.GetTouch(0).position : fresh.mousePosition();
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
    }
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
    input.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kMoved);
    // From 0.5 to 0.6 of a 100 pixel width is 10 pixels. The event's own delta is zero, so this
    // has to come from the two positions.
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 10);

    input.BeginFrame();
    input.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));  // a second finger joins after the first
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.6f, 0.5f));
    ASSERT_EQ(input.touchCount(), 2) << "a touch that ended this frame still counts";
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);

    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    // Once the ended touch is dropped, finger 2 moves from index 1 to 0. An index is no lasting
    // name for a finger; fingerId is.
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 1);
    // The lift arrived in the same frame but must not hide the start of the touch, so the end
    // shows only after the next BeginFrame.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, MouseEdgesLastOneFrameAndReleaseAllLetsGo) {
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));

    input.InjectTouchDown(3, {1, 1});
    // Takes the touch past its first frame, so that the release can show as ended straight away.
    input.BeginFrame();
    input.ReleaseAll();  // focus lost while the button and the finger are down
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(7)) << "out-of-range buttons read false";
}

// A nonzero repeat marks a key press that comes from holding the key down.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed-size array, so longer text is cut to fit and still ends in a null.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

// Quick typing sends several keys in one frame: each counts, in the order it came, a held Backspace
// goes on deleting, and Ctrl+V pastes the clipboard's one line.
TEST_F(InputTest, EveryKeyOfAFrameCountsInOrderAndCtrlVPastes) {
    input.BeginFrame();
    for (const SDL_Event& e : {Text("4"), Text("2"), Key(SDLK_BACKSPACE), Key(SDLK_BACKSPACE, KMOD_NONE, 1),
                               Text("7"), Key(SDLK_RETURN)})
        input.HandleEvent(e);
    std::string seen;
    // Writes down the entries without applying them: a backspace becomes "<" and Return "#", so
    // order and count both show.
    for (const TypedInput& t : input.typing())
        seen += t.kind == TypedInput::Kind::kText        ? t.text
                : t.kind == TypedInput::Kind::kBackspace ? "<"
                                                         : "#";
    EXPECT_EQ(seen, "42<<7#");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display for the clipboard: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("clipboard", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_EQ(SDL_SetClipboardText("12\n34"), 0) << SDL_GetError();
    input.BeginFrame();
    input.HandleEvent(Key(SDLK_v, KMOD_LCTRL));
    ASSERT_EQ(input.typing().size(), 1u);
    // The line break is removed and the text after it kept, so two lines join into one.
    EXPECT_EQ(input.typing()[0].text, "1234");
    ASSERT_EQ(input.events().size(), 1u);
    EXPECT_TRUE(input.events()[0].pasted);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
