#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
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

    // Drawn in place of the text's own colour while the whole text is selected.
    Color selectionColor{0.25f, 0.45f, 0.95f, 1.0f};

    const std::string& text() const { return _text; }
    // Replaces the text; it is filtered by the content type and cut to the character limit, as typed
    // text is. Runs no listener. Ends a selection.
    void SetText(const std::string& text);
    // Selects the whole text: the next typed text replaces it and the next delete clears it, so a
    // field filled with a value takes a new one without erasing first. The selection lasts until an
    // edit or SetText, whatever happens to the focus meanwhile (an on-screen key takes the focus).
    void SelectAll();
    bool isAllSelected() const { return _allSelected; }
    // Whether typed characters were dropped at the character limit since the text was last set or
    // shortened: the text is then not what was typed, and a form should refuse it.
    bool overflowed() const { return _overflowed; }

    void Focus();
    void Blur();
    bool isFocused() const { return _focused; }

    // Appends the accepted characters of `typed` (UTF-8), or replaces a selection with them; ignored
    // unless focused.
    void HandleTextInput(const std::string& typed);
    // Backspace removes the last character (or the selection); Enter ends the edit. Ignored unless
    // focused.
    void HandleKey(EditKey key);

    // Edits from on-screen keys, focused or not: append the accepted characters of `typed`, remove
    // the last character; each replaces or clears a selection as typing does.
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
    bool _allSelected = false;
    bool _overflowed = false;
    std::optional<Color> _textColor;  // the text's own colour, kept while the selection colour shows
    std::vector<std::function<void(const std::string&)>> _endEditListeners;
    std::vector<std::function<void(const std::string&)>> _submitListeners;
};

}  // namespace engine
