#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

namespace engine {

UiSystem::~UiSystem() {
    if (_focused) SetPlatformTextInput(false);
}

void UiSystem::SetPlatformTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool UiSystem::HasScreenKeyboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void UiSystem::SetScreenSize(glm::vec2 screenSizePixels) {
    for (Canvas* canvas : _canvases) canvas->SetScreenSize(screenSizePixels);
}

UiDrawList UiSystem::BuildDrawList(glm::vec2 screenSizePixels) {
    // Sorts a copy, because registration order in _canvases breaks ties between equal sortOrders.
    std::vector<Canvas*> order = _canvases;
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    UiDrawList list;
    for (Canvas* canvas : order) {
        // Hidden canvases still get the size, so they are up to date when shown.
        if (canvas->isActive())
            canvas->AppendDrawList(list, screenSizePixels);
        else
            canvas->SetScreenSize(screenSizePixels);
    }
    return list;
}

std::vector<Canvas*> UiSystem::CanvasesTopFirst() const {
    std::vector<Canvas*> order;
    for (Canvas* canvas : _canvases)
        if (canvas->isActive()) order.push_back(canvas);
    // Reverse drawing order: higher sortOrder first, later registration first among equals.
    std::reverse(order.begin(), order.end());
    // With A(0), B(1), C(0) registered in that order, drawing goes A, C, B; reversing gives C, B,
    // A and this sort gives B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
    return order;
}

RectTransform* UiSystem::HitTest(glm::vec2 screenPoint) const {
    for (Canvas* canvas : CanvasesTopFirst())
        if (RectTransform* hit = canvas->HitTest(screenPoint)) return hit;
    return nullptr;
}

std::vector<ShownButton> UiSystem::ShownButtons() const {
    std::vector<ShownButton> shown;
    for (const auto& object : _scene->objects()) {
        Button* button = object->GetComponent<Button>();
        if (!button || button->id.empty() || !button->isActive()) continue;
        const auto* rect = object->GetComponent<RectTransform>();
        if (!rect) continue;
        const UiRect pixels = rect->rectInPixels();
        if (ButtonUnder(pixels.center()) == button) shown.push_back({button, pixels});
    }
    return shown;
}

std::optional<ShownButton> UiSystem::FindShownButton(const std::string& id) const {
    for (const ShownButton& b : ShownButtons())
        if (b.button->id == id) return b;
    return std::nullopt;
}

Button* UiSystem::ButtonUnder(glm::vec2 point) const {
    RectTransform* hit = HitTest(point);
    // The hit may be a child of the button, so the search climbs its parents. A target without a
    // button still hides any below it.
    return hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;
}

InputField* UiSystem::FieldUnder(glm::vec2 point) const {
    RectTransform* hit = HitTest(point);
    return hit ? hit->gameObject().GetComponentInParent<InputField>() : nullptr;
}

void UiSystem::HandlePointer(glm::vec2 point, bool down) {
    if (down) {
        if (!_pointerDown) {
            Press(point);
        } else if (_pressedButton) {
            // Sliding off a held button clears its pressed look and sliding back restores it.
            _pressedButton->SetPressed(_pressedButton->isActive() && ButtonUnder(point) == _pressedButton);
        }
        _lastPoint = point;
        _pointerDown = true;
    } else if (_pointerDown) {
        // Cleared before Release, so a listener that sends a new pointer sample begins a new
        // press.
        _pointerDown = false;
        Release();
    }
}

void UiSystem::Press(glm::vec2 point) {
    Button* button = ButtonUnder(point);
    _pressedButton = button && button->interactable() ? button : nullptr;
    if (_pressedButton) _pressedButton->SetPressed(true);
    _pressedField = FieldUnder(point);
    // Pressing inside the focused field keeps its edit; pressing elsewhere ends it at once,
    // without waiting for the release.
    if (_focused && _pressedField != _focused) Focus(nullptr);
}

void UiSystem::Release() {
    // Both are cleared before any listener runs: a listener may start a new press or load a scene.
    Button* button = std::exchange(_pressedButton, nullptr);
    InputField* field = std::exchange(_pressedField, nullptr);
    if (button) {
        // Must be read before SetPressed(false), since it depends on isPressed().
        const bool over = button->isPressed() && button->isActive() && ButtonUnder(_lastPoint) == button;
        button->SetPressed(false);
        if (over) button->Click();
    }
    // Checked after the click, so a field hidden by the button's listener takes no focus.
    if (field && field->isActive() && FieldUnder(_lastPoint) == field) field->Focus();
}

void UiSystem::HandleTextInput(const std::string& text) {
    if (_focused) _focused->HandleTextInput(text);
}

void UiSystem::HandleKey(EditKey key) {
    if (_focused) _focused->HandleKey(key);
}

void UiSystem::Focus(InputField* field) {
    if (field == _focused) return;
    // _focused changes before either callback, so both see the new field through focused().
    InputField* previous = std::exchange(_focused, field);
    if (previous) previous->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
}

}  // namespace engine
