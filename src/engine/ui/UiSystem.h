#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class InputField;
class RectTransform;

// Keys that an input field reacts to; the app maps its platform's key codes onto them.
enum class EditKey { kBackspace, kEnter };

// The UI of one scene: every canvas, the pointer's press on buttons and the input focus. The app
// reaches it with scene.FindSystem<UiSystem>() (nullptr: the scene has no UI) and, every frame:
//   HandlePointer(first touch or mouse position, whether it is held)   // clicks and focus
//   HandleTextInput(text) / HandleKey(key) for the frame's text events  // the focused field
//   BuildDrawList(window size) after the frame, for the renderer
// Everything runs on the main thread. Listeners run inside these calls and may show or hide objects
// or ask for a scene load.
// A button that a finger can tap now, with its rectangle in screen pixels (bottom-left origin).
struct ShownButton {
    Button* button = nullptr;
    UiRect rect;
};

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : _scene(&scene) {}
    // Turns SDL text input off if a field was still focused when the scene ended (no listener runs).
    ~UiSystem() override;

    // Called by Canvas when it wakes.
    void Register(Canvas& canvas);
    // Every canvas that has woken, in registration order, shown or hidden.
    const std::vector<Canvas*>& canvases() const { return _canvases; }

    // Sets the window size in pixels for every canvas (for hit tests between draws).
    void SetScreenSize(glm::vec2 screenSizePixels);
    // The quads of every shown canvas, lower sortOrder first (registration order among equals).
    UiDrawList BuildDrawList(glm::vec2 screenSizePixels);
    // The topmost raycast target under the point over every shown canvas; nullptr if none.
    RectTransform* HitTest(glm::vec2 screenPoint) const;
    // Every shown button with an id whose centre is not covered by another element, in creation
    // order: what a finger can tap. Uses the screen size last set.
    std::vector<ShownButton> ShownButtons() const;
    // The shown button with this id (the first, should two be shown); nothing if none.
    std::optional<ShownButton> FindShownButton(const std::string& id) const;

    // One pointer sample per frame: the first touch (or the mouse) and whether it is down. A press
    // begins on the frame `down` turns true, over the topmost target under the point: a button there
    // shows its pressed look while the pointer stays over it, and clicks when the pointer is released
    // over it; an input field there takes the focus when the pointer is released over it. A press
    // anywhere else ends the focused field's edit. On release the position of the last held sample
    // decides (a lifted finger has no position), so `point` is ignored while `down` is false.
    void HandlePointer(glm::vec2 point, bool down);
    bool pointerDown() const { return _pointerDown; }

    // Text typed this frame (UTF-8, e.g. from SDL_TEXTINPUT) and editing keys, for the focused field.
    void HandleTextInput(const std::string& text);
    void HandleKey(EditKey key);

    // The field being edited, if any. Focus(field) ends the edit of the field focused before; called
    // by InputField::Focus and Blur.
    InputField* focused() const { return _focused; }
    void Focus(InputField* field);

    // Turns SDL text input (text events, the on-screen keyboard on phones) on or off; does nothing
    // while SDL's video subsystem is not running, as in headless runs.
    static void SetPlatformTextInput(bool on);
    // Whether the platform brings up an on-screen keyboard for text input (phones); false without
    // SDL video.
    static bool HasScreenKeyboard();

private:
    std::vector<Canvas*> CanvasesTopFirst() const;
    Button* ButtonUnder(glm::vec2 point) const;
    InputField* FieldUnder(glm::vec2 point) const;
    void Press(glm::vec2 point);
    void Release();

    Scene* _scene;
    std::vector<Canvas*> _canvases;
    bool _pointerDown = false;
    glm::vec2 _lastPoint{0.0f};
    Button* _pressedButton = nullptr;
    InputField* _pressedField = nullptr;
    InputField* _focused = nullptr;
};

}  // namespace engine
