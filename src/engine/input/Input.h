#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded };

// One finger on the screen. Positions are in drawable pixels, origin at the bottom-left corner, y up.
struct Touch {
    int64_t fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::kBegan;
};

// The pointer, touch and keyboard state of one frame. The app owns one and registers it as a service;
// the window feeds it SDL events (Window::PollEvents), a headless run or a test feeds it nothing or
// injects samples with the Inject* calls. No SDL initialisation is needed to use it.
//
// Per frame: BeginFrame() (drops touches that ended, turns began/moved into stationary, clears the
// pressed/released edges and the typed text), then the frame's events. Every position is in drawable
// pixels with the origin at the bottom-left corner of the screen.
//
// Touches follow the usual phone rules: a new finger is kBegan in its first frame, kMoved in frames in
// which it moved, kStationary otherwise, and kEnded in the frame it was lifted; touchCount() includes
// the touches that ended this frame. A finger that goes down and up within one frame is reported as
// kBegan in that frame and kEnded in the next, so no tap is lost. On desktop, SDL also sends mouse
// clicks as touches (the window sets SDL_HINT_MOUSE_TOUCH_EVENTS), so every run sees touches.
// What the player typed this frame into a text field, in the order it came: text (typed or pasted)
// and the editing keys, each press counted (quick typing sends several in one frame).
struct TypedInput {
    enum class Kind { kText, kBackspace, kEnter };
    Kind kind = Kind::kText;
    std::string text;  // kText only
};

// One thing the player did this frame, in arrival order, for recording a run (positions in drawable
// pixels, bottom-left origin). Keys are those that went down (Escape, Return, ...); typed characters
// and pasted text come as kText (pasted marks a paste).
struct InputEvent {
    enum class Type { kDown, kMove, kUp, kKey, kText, kFocus };
    Type type = Type::kDown;
    int64_t fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 normalized{0, 0};  // the same position from 0 to 1 across the window, top-left origin
    SDL_Keycode key = 0;
    std::string text;
    bool pasted = false;
    bool focused = true;  // kFocus only
};

class Input {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Room for a busy frame's events from the start, so that a frame of play allocates nothing.
    Input() { _events.reserve(32); }

    void BeginFrame();
    // Turns one SDL event into state: finger, mouse, key and text events; others are ignored.
    void HandleEvent(const SDL_Event& event);
    // Forgets every held button and touch (touches end this frame, buttons report released): used when
    // the window loses focus, so that nothing stays pressed while the release happens elsewhere.
    void ReleaseAll();

    // Screen size in drawable pixels and the window size in SDL's window units (they differ on high-DPI
    // displays); mouse positions arrive in window units and are scaled to pixels.
    void SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowUnits);
    void SetScreenSize(glm::ivec2 pixels) { SetScreenSize(pixels, pixels); }
    int screenWidth() const { return _screen.x; }
    int screenHeight() const { return _screen.y; }

    int touchCount() const { return static_cast<int>(_touches.size()); }
    // The i-th current touch, oldest first; i must be below touchCount().
    const Touch& GetTouch(int i) const;

    // Held now / went down this frame / went up this frame. Out-of-range buttons read false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return _mousePosition; }

    // Keys that went down this frame (SDL key codes) and the UTF-8 text typed this frame.
    bool GetKeyDown(SDL_Keycode key) const;
    const std::string& textInput() const { return _text; }
    // This frame's typing for a text field, in order (Ctrl+V or Shift+Insert pastes the clipboard).
    const std::vector<TypedInput>& typing() const { return _typing; }
    // This frame's events in arrival order.
    const std::vector<InputEvent>& events() const { return _events; }

    // Whether the game has the player's attention: the window has the focus and is not minimised or
    // in the background. Set by the window (or a script) each frame; a change is an event.
    void SetFocused(bool focused);
    bool focused() const { return _focused; }

    // Set from the command line (--dev): the desktop development run, which reads the mouse.
    bool isDevRun = false;

    // Samples for tests and tools, already in bottom-left pixels.
    void InjectTouchDown(int64_t fingerId, glm::vec2 position);
    void InjectTouchMove(int64_t fingerId, glm::vec2 position);
    void InjectTouchUp(int64_t fingerId, glm::vec2 position);
    // A point from 0 to 1 across the window (top-left origin) in drawable pixels (bottom-left).
    glm::vec2 ToPixels(glm::vec2 normalized) const { return FromNormalized(normalized.x, normalized.y); }
    // A finger event (kDown, kMove or kUp) at a point from 0 to 1 across the window, top-left origin,
    // as the platform reports touches.
    void InjectFinger(InputEvent::Type type, int64_t fingerId, glm::vec2 normalized);
    void InjectMouseMove(glm::vec2 position);
    void InjectMouseButton(int button, bool down, glm::vec2 position);
    // A key going down, as a keyboard sends it (Backspace and Return also edit the focused field).
    void InjectKey(SDL_Keycode key);
    // Typed (or pasted) UTF-8 text.
    void InjectText(const std::string& text, bool pasted = false);

private:
    struct TouchState {
        Touch touch;
        glm::vec2 frameStart{0, 0};  // position at the start of this frame
        bool liftPending = false;    // lifted in the frame it began; ends next frame
    };
    TouchState* FindTouch(int64_t fingerId);
    void LogFinger(InputEvent::Type type, int64_t fingerId, glm::vec2 position);
    glm::vec2 ToNormalized(glm::vec2 position) const;
    std::optional<glm::vec2> _nextNormalized;  // the exact normalized point of the finger event in hand
    void PasteClipboard();
    glm::vec2 FromWindowUnits(float x, float y) const;
    glm::vec2 FromNormalized(float x, float y) const;

    glm::ivec2 _screen{0, 0};
    glm::vec2 _pixelsPerUnit{1, 1};
    std::vector<TouchState> _touches;
    std::array<bool, kMouseButtons> _held{};
    std::array<bool, kMouseButtons> _pressed{};
    std::array<bool, kMouseButtons> _released{};
    glm::vec2 _mousePosition{0, 0};
    std::vector<SDL_Keycode> _keysDown;
    std::string _text;
    std::vector<TypedInput> _typing;
    std::vector<InputEvent> _events;
    bool _focused = true;
};

}  // namespace engine
