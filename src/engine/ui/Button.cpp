/*
 * Holds a button's interactable and pressed flags, shows them as a tint on its graphic and runs
 * the click listeners. The tint is worked out afresh from the flags whenever one is updated.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Awake() {
    if (auto* rect = gameObject().GetComponent<RectTransform>())
        rect->raycastTarget = true;
    else
        LogError("UI: button '" + gameObject().name() + "' has no RectTransform and cannot be clicked");
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    RefreshTint();
}

// Without this, a button disabled while held would still count as pressed when enabled again.
void Button::OnDisable() {
    SetPressed(false);
}

void Button::AddClickListener(std::function<void()> listener) {
    _listeners.push_back(std::move(listener));
}

void Button::Click() {
    if (!_interactable) return;
    // A copy, so that listeners may add listeners (or clear them) while the click runs.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) listener();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Set directly, since the refresh below covers both flags.
    if (!interactable) _pressed = false;
    RefreshTint();
}

void Button::SetPressed(bool pressed) {
    if (_pressed == pressed) return;
    _pressed = pressed;
    RefreshTint();
}

void Button::RefreshTint() {
    if (!targetGraphic) return;
    // Not being interactable outranks being pressed.
    targetGraphic->SetTint(!_interactable ? disabledTint : _pressed ? pressedTint : normalTint);
}

}  // namespace engine
