#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Text;

// A one-line text entry. It needs a RectTransform on its object (made a raycast target when the
// field wakes); a tap on it (press and release, through UiSystem::HandlePointer) gives it the focus.
// While focused it receives the typed text and editing keys through the UiSystem, and SDL text input
// is on (the on-screen keyboard on phones; SDL 2 offers no numeric layout, so an integer field gets
// the ordinary keyboard and filters what is typed). A field with its own on-screen keys (a digit pad)
// sets `screenKeyboard` false: focusing it then starts text input only where there is no on-screen
// keyboard, so a desktop keyboard still types into it. The edit ends on Enter, on a press anywhere
// else, on Blur() or when the field is hidden; then the end-edit listeners run with the text.
class InputField : public Component {
public:
    enum class ContentType {
        kStandard,  // any characters except line breaks and control characters
        kInteger,   // digits and spaces, with one sign ('+' or '-') before the first digit
    };

    ContentType contentType = ContentType::kStandard;
    // Most characters (Unicode code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    // Whether focusing may bring up the platform's on-screen keyboard (see above).
    bool screenKeyboard = true;
    // Shows the text (followed by a caret "|" while focused); usually on a child object. Optional.
    Text* textComponent = nullptr;
    // Shown while the text is empty; usually on a child object. Optional.
    Text* placeholder = nullptr;

    const std::string& text() const { return _text; }
    // Replaces the text; it is filtered by the content type and cut to the character limit, as typed
    // text is. Runs no listener.
    void SetText(const std::string& text);

    void Focus();
    void Blur();
    bool isFocused() const { return _focused; }

    // Appends the accepted characters of `typed` (UTF-8); ignored unless focused.
    void HandleTextInput(const std::string& typed);
    // Backspace removes the last character; Enter ends the edit. Ignored unless focused.
    void HandleKey(EditKey key);

    // Edits from on-screen keys, focused or not: append the accepted characters of `typed`, remove
    // the last character.
    void Type(const std::string& typed);
    void DeleteLast();

    void AddEndEditListener(std::function<void(const std::string&)> listener);
    // Run on Enter only, after the edit has ended, with the text: a form's "done". A listener may
    // focus the field again.
    void AddSubmitListener(std::function<void(const std::string&)> listener);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void OnFocusChanged(bool focused);
    // Appends the characters of `typed` that the content type and the limit accept.
    void Append(const std::string& typed);
    void RefreshDisplay();

    std::string _text;
    bool _focused = false;
    std::vector<std::function<void(const std::string&)>> _endEditListeners;
    std::vector<std::function<void(const std::string&)>> _submitListeners;
};

}  // namespace engine
