/*
 * Turns SDL events into per-frame input state that game code can poll: touches with phases, mouse
 * buttons, keys and typed text. HandleEvent converts coordinates to pixels measured up from the
 * bottom left and passes them to the Inject functions, which can also be called directly. These
 * update the polled state, and touches, keys, text and focus changes are also appended to _events.
 * BeginFrame has to run before a frame's events are handled, because it clears everything that
 * lasts one frame. SetScreenSize supplies the sizes that the conversions rely on.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

#include <SDL.h>

namespace engine {

// Ended touches are erased before pending lifts are turned into kEnded, so each kEnded phase stays
// readable for one whole frame. In the opposite order, a quick tap's end would be erased before
// anyone saw it.
void Input::BeginFrame() {
    std::erase_if(_touches, [](const TouchState& t) { return t.touch.phase == TouchPhase::kEnded; });
    for (TouchState& t : _touches) {
        if (t.liftPending) {
            t.touch.phase = TouchPhase::kEnded;
            t.liftPending = false;
        } else {
            t.touch.phase = TouchPhase::kStationary;
        }
        t.touch.deltaPosition = {0, 0};
        // Later moves in the frame measure their delta from here.
        t.frameStart = t.touch.position;
    }
    _pressed.fill(false);
    _released.fill(false);
    _keysDown.clear();
    _text.clear();
    _typing.clear();
    _events.clear();
}

void Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            InjectFinger(InputEvent::Type::kDown, event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERMOTION:
            InjectFinger(InputEvent::Type::kMove, event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_FINGERUP:
            InjectFinger(InputEvent::Type::kUp, event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
            break;
        case SDL_MOUSEMOTION:
            InjectMouseMove(
                FromWindowUnits(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers buttons 1 left, 2 middle, 3 right.
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            // Other buttons are dropped before injection, so they do not update the mouse position
            // either.
            if (button < 0) break;
            InjectMouseButton(
                button, event.type == SDL_MOUSEBUTTONDOWN,
                FromWindowUnits(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const Uint16 mod = event.key.keysym.mod;
            const bool paste = (key == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI)) != 0) ||
                               (key == SDLK_INSERT && (mod & KMOD_SHIFT) != 0);
            // Tested before the repeat flag, so holding the shortcut pastes again on each repeat.
            // The shortcut itself is not injected as a key; only the pasted text is.
            if (paste) {
                PasteClipboard();
            } else if (!event.key.repeat) {
                InjectKey(key);
            } else if (key == SDLK_BACKSPACE) {
                InjectKey(key);  // a held Backspace goes on deleting
            }
            break;
        }
        case SDL_TEXTINPUT:
            InjectText(event.text.text);
            break;
        default:
            break;
    }
}

// Ends all input still held, without adding to _events. A touch that began this frame keeps kBegan
// and ends at the next BeginFrame, so its start is still seen.
void Input::ReleaseAll() {
    for (TouchState& t : _touches) {
        if (t.touch.phase == TouchPhase::kBegan)
            t.liftPending = true;
        else
            t.touch.phase = TouchPhase::kEnded;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        if (_held[b]) _released[b] = true;
        _held[b] = false;
    }
}

// Mouse events come in window units, which can be larger than pixels: 2400 pixels across 1200
// units gives a factor of 2. A zero window size falls back to 1 instead of dividing by zero.
void Input::SetScreenSize(glm::ivec2 pixels, glm::ivec2 windowUnits) {
    _screen = pixels;
    _pixelsPerUnit = {windowUnits.x > 0 ? static_cast<float>(pixels.x) / windowUnits.x : 1.0f,
                      windowUnits.y > 0 ? static_cast<float>(pixels.y) / windowUnits.y : 1.0f};
}

// The reference points into _touches, so do not keep it across a new touch or BeginFrame, which
// may move or erase entries.
const Touch& Input::GetTouch(int i) const {
    assert(i >= 0 && i < touchCount() && "GetTouch: index out of range; check touchCount() first");
    return _touches[static_cast<size_t>(i)].touch;
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && _held[button];
}
// True until the next BeginFrame. A press and release within one frame sets both the down and up
// flags, while GetMouseButton already reads false.
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && _pressed[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && _released[button];
}

bool Input::GetKeyDown(SDL_Keycode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

void Input::InjectTouchDown(int64_t fingerId, glm::vec2 position) {
    if (TouchState* existing = FindTouch(fingerId)) {
        // A finger id reused before its end was seen: treat it as a fresh touch.
        existing->touch.phase = TouchPhase::kEnded;
        // The complement differs from every bit of the old id (5 becomes -6), so the ended touch
        // and its replacement do not share an id in the list.
        existing->touch.fingerId = ~fingerId;
    }
    TouchState t;
    t.touch = {fingerId, position, {0, 0}, TouchPhase::kBegan};
    t.frameStart = position;
    _touches.push_back(t);
    LogFinger(InputEvent::Type::kDown, fingerId, position);
}

void Input::InjectFinger(InputEvent::Type type, int64_t fingerId, glm::vec2 normalized) {
    // The event keeps the platform's own numbers, so that a recording replays the same pixels.
    _nextNormalized = normalized;
    const glm::vec2 position = FromNormalized(normalized.x, normalized.y);
    switch (type) {
        case InputEvent::Type::kDown:
            InjectTouchDown(fingerId, position);
            break;
        case InputEvent::Type::kMove:
            InjectTouchMove(fingerId, position);
            break;
        case InputEvent::Type::kUp:
            InjectTouchUp(fingerId, position);
            break;
        default:
            assert(false && "InjectFinger takes kDown, kMove or kUp");
            break;
    }
    // Cleared even when the move or lift was ignored; otherwise the next direct injection would
    // log these stale coordinates.
    _nextNormalized.reset();
}

void Input::LogFinger(InputEvent::Type type, int64_t fingerId, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.fingerId = fingerId;
    e.position = position;
    e.normalized = _nextNormalized.value_or(ToNormalized(position));
    _events.push_back(e);
}

// Inverse of FromNormalized: on a 1000 x 2000 screen, (250, 500) gives (0.25, 0.75). The lower
// bound of 1 avoids dividing by zero before a size is set.
glm::vec2 Input::ToNormalized(glm::vec2 position) const {
    const glm::vec2 screen = glm::max(glm::vec2(_screen), glm::vec2(1.0f));
    return {position.x / screen.x, 1.0f - position.y / screen.y};
}

void Input::InjectTouchMove(int64_t fingerId, glm::vec2 position) {
    TouchState* t = FindTouch(fingerId);
    if (!t) return;
    t->touch.position = position;
    // Measured from the frame's start, so several moves add up: from x = 100, moves to 110 and
    // then 125 leave a delta of 25.
    t->touch.deltaPosition = position - t->frameStart;
    // A touch that began this frame stays kBegan even if it moves.
    if (t->touch.phase == TouchPhase::kStationary) t->touch.phase = TouchPhase::kMoved;
    LogFinger(InputEvent::Type::kMove, fingerId, position);
}

void Input::InjectTouchUp(int64_t fingerId, glm::vec2 position) {
    TouchState* t = FindTouch(fingerId);
    if (!t) return;
    t->touch.position = position;
    t->touch.deltaPosition = position - t->frameStart;
    // A touch holds one phase at a time, so a tap that starts and lifts within a frame reports
    // kBegan now and kEnded after the next BeginFrame.
    if (t->touch.phase == TouchPhase::kBegan)
        t->liftPending = true;
    else
        t->touch.phase = TouchPhase::kEnded;
    LogFinger(InputEvent::Type::kUp, fingerId, position);
}

void Input::InjectKey(SDL_Keycode key) {
    _keysDown.push_back(key);
    // _typing keeps edits in order with text: "ab", Backspace, "c" gives three entries, whereas
    // _text just reads "abc".
    if (key == SDLK_BACKSPACE) _typing.push_back({TypedInput::Kind::kBackspace, {}});
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) _typing.push_back({TypedInput::Kind::kEnter, {}});
    InputEvent e;
    e.type = InputEvent::Type::kKey;
    e.key = key;
    _events.push_back(e);
}

void Input::InjectText(const std::string& text, bool pasted) {
    if (text.empty()) return;
    _text += text;
    _typing.push_back({TypedInput::Kind::kText, text});
    InputEvent e;
    e.type = InputEvent::Type::kText;
    e.text = text;
    e.pasted = pasted;
    _events.push_back(e);
}

void Input::PasteClipboard() {
    // SDL's clipboard belongs to its video subsystem, so without it there is nothing to paste.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return;
    char* clipboard = SDL_GetClipboardText();
    if (!clipboard) return;
    // One line: a pasted line break would end nothing in a one-line field, so it is dropped.
    std::string text(clipboard);
    // SDL allocated the buffer, so SDL must free it, once the text has been copied.
    SDL_free(clipboard);
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    InjectText(text, true);
}

void Input::SetFocused(bool focused) {
    // Only real changes are logged; repeating the current state adds no event.
    if (focused == _focused) return;
    _focused = focused;
    InputEvent e;
    e.type = InputEvent::Type::kFocus;
    e.focused = focused;
    _events.push_back(e);
}

void Input::InjectMouseMove(glm::vec2 position) {
    _mousePosition = position;
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 position) {
    _mousePosition = position;
    // The position above is taken even when the button is out of range or already in this state. A
    // repeated press therefore moves the pointer but does not set _pressed again.
    if (button < 0 || button >= kMouseButtons || _held[button] == down) return;
    _held[button] = down;
    (down ? _pressed : _released)[button] = true;
}

// Ended touches are skipped, so late moves or lifts for them are ignored. The pointer is valid
// only until _touches next changes size.
Input::TouchState* Input::FindTouch(int64_t fingerId) {
    for (TouchState& t : _touches)
        if (t.touch.fingerId == fingerId && t.touch.phase != TouchPhase::kEnded) return &t;
    return nullptr;
}

// With a 2000-pixel-high screen and 2 pixels per unit, y = 100 becomes 2000 - 200 = 1800.
glm::vec2 Input::FromWindowUnits(float x, float y) const {
    // SDL measures y down from the top edge; ours is measured up from the bottom edge.
    return {x * _pixelsPerUnit.x, static_cast<float>(_screen.y) - y * _pixelsPerUnit.y};
}

glm::vec2 Input::FromNormalized(float x, float y) const {
    // Touches arrive normalised to [0, 1] over the window, y down.
    return {x * static_cast<float>(_screen.x), (1.0f - y) * static_cast<float>(_screen.y)};
}

}  // namespace engine
