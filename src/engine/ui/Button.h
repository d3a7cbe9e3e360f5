#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;

// A clickable UI element. It needs a RectTransform on its object, which it makes a raycast target
// when it wakes. The UiSystem presses and clicks it from the pointer (press and release over it);
// while pressed and under the pointer its target graphic is tinted darker.
class Button : public Component {
public:
    // The name that scripts and tests tap it by ("resume", "digit4"); empty for none.
    std::string id;
    // The graphic that shows the button's state; when unset, the first Graphic on the button's object
    // (looked up when the button wakes).
    Graphic* targetGraphic = nullptr;
    Color normalTint = Color::White();
    Color pressedTint{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledTint{0.8f, 0.8f, 0.8f, 0.5f};

    // Listeners run in the order they were added. A listener added during a click runs from the next
    // click on.
    void AddClickListener(std::function<void()> listener);
    void RemoveAllListeners() { _listeners.clear(); }
    // Runs the listeners, as a pointer click does (when interactable).
    void Click();

    // A button that is not interactable still takes pointer hits but never presses or clicks.
    void SetInteractable(bool interactable);
    bool interactable() const { return _interactable; }
    bool isPressed() const { return _pressed; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void SetPressed(bool pressed);
    void RefreshTint();

    std::vector<std::function<void()>> _listeners;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
