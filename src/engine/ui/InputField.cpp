#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    // The leading 1 bits of the first byte give the length: 0xE2 is 1110 0010 in binary, so three
    // bytes. Continuation bytes (10xxxxxx) match no case and give 0.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

int CodePointCount(const std::string& s) {
    int count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

void InputField::Awake() {
    if (auto* rect = gameObject().GetComponent<RectTransform>())
        rect->raycastTarget = true;
    else
        LogError("UI: input field '" + gameObject().name() + "' has no RectTransform and cannot be focused");
    RefreshDisplay();
}

void InputField::OnDisable() {
    Blur();
}

void InputField::SetText(const std::string& text) {
    _text.clear();
    _allSelected = false;
    _overflowed = false;
    Append(text);
    RefreshDisplay();
}

void InputField::SelectAll() {
    _allSelected = !_text.empty();
    RefreshDisplay();
}

void InputField::Focus() {
    scene().System<UiSystem>().Focus(this);
}

void InputField::Blur() {
    // Without this check, blurring or hiding an unfocused field would take the focus from another
    // one.
    if (_focused) scene().System<UiSystem>().Focus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
    _focused = focused;
    UiSystem::SetPlatformTextInput(focused && (screenKeyboard || !UiSystem::HasScreenKeyboard()));
    // The flag and the display are updated before the listeners run, so they see a field that is
    // already unfocused and shows no caret.
    RefreshDisplay();
    if (!focused) {
        const auto listeners = _endEditListeners;  // a listener may add listeners
        for (const auto& listener : listeners) listener(_text);
    }
}

void InputField::HandleTextInput(const std::string& typed) {
    if (_focused) Type(typed);
}

void InputField::Type(const std::string& typed) {
    if (_allSelected) {
        _text.clear();
        _overflowed = false;
    }
    _allSelected = false;
    Append(typed);
    RefreshDisplay();
}

void InputField::DeleteLast() {
    _overflowed = false;
    if (_allSelected) {
        _text.clear();
        _allSelected = false;
    }
    // Drop the continuation bytes, then the lead byte of the last code point.
    while (!_text.empty() && (static_cast<unsigned char>(_text.back()) & 0xC0) == 0x80) _text.pop_back();
    if (!_text.empty()) _text.pop_back();
    RefreshDisplay();
}

void InputField::HandleKey(EditKey key) {
    if (!_focused) return;
    switch (key) {
        case EditKey::kBackspace:
            DeleteLast();
            break;
        case EditKey::kEnter: {
            // Blurring first means the end-edit listeners run before the submit listeners, and a
            // submit listener that focuses the field again is not undone.
            Blur();
            const auto listeners = _submitListeners;  // a listener may add listeners
            for (const auto& listener : listeners) listener(_text);
            break;
        }
    }
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> listener) {
    _endEditListeners.push_back(std::move(listener));
}

void InputField::AddSubmitListener(std::function<void(const std::string&)> listener) {
    _submitListeners.push_back(std::move(listener));
}

void InputField::Append(const std::string& typed) {
    int count = CodePointCount(_text);
    for (size_t i = 0; i < typed.size();) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        const int length = SequenceLength(lead);
        if (length == 0 || i + length > typed.size()) {  // a stray byte: skip it
            ++i;
            continue;
        }
        const std::string character = typed.substr(i, length);
        i += length;
        if (characterLimit > 0 && count >= characterLimit) {
            _overflowed = true;
            break;
        }
        bool accepted = false;
        switch (contentType) {
            case ContentType::kStandard:
                accepted = length > 1 || (lead >= 0x20 && lead != 0x7F);
                break;
            case ContentType::kInteger: {
                // A sign only where a number may still begin: before any digit or other sign.
                const bool numberBegun = _text.find_first_not_of(' ') != std::string::npos;
                accepted = (lead >= '0' && lead <= '9') || lead == ' ' ||
                           ((lead == '-' || lead == '+') && !numberBegun);
                break;
            }
        }
        if (!accepted) continue;
        _text += character;
        ++count;
    }
}

void InputField::RefreshDisplay() {
    if (textComponent) {
        // A selection shows in the selection colour with no caret: what is typed next replaces it.
        if (!_textColor) _textColor = textComponent->color;
        textComponent->color = _allSelected ? selectionColor : *_textColor;
        textComponent->text = _focused && !_allSelected ? _text + "|" : _text;
    }
    if (placeholder) placeholder->enabled = _text.empty();
}

}  // namespace engine
