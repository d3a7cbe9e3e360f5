#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Button;
class InputField;

// Looks of the pad's keys; sizes in layout units of the pad's parent.
struct DigitPadSettings {
    float gap = 24.0f;  // between keys
    float cornerRadius = 34.0f;
    float fontSize = 64.0f;
    Color keyColor{0.93f, 0.95f, 1.0f, 1.0f};
    Color editKeyColor{0.84f, 0.87f, 0.97f, 1.0f};  // clear and delete
    Color ink{0.12f, 0.14f, 0.30f, 1.0f};
    std::string clearLabel = "C";
    std::string deleteLabel = "\xE2\x8C\xAB";  // U+232B, erase to the left
};

// An on-screen number pad for one input field, so that a phone needs no keyboard to type a number.
// It needs a RectTransform on its object; when it wakes it fills that rectangle with a 3 x 4 grid of
// buttons: 1 2 3 / 4 5 6 / 7 8 9 / clear 0 delete. A key edits `field` (InputField::Type,
// DeleteLast, or clears it) and gives it the focus, so that a desktop keyboard goes on typing into
// the same field.
class DigitPad : public Component {
public:
    static constexpr int kKeyCount = 12;
    // The keys in grid order, row by row from the top; "C" clears and "<" deletes.
    static constexpr std::array<const char*, kKeyCount> kKeys = {"1", "2", "3", "4", "5", "6",
                                                                 "7", "8", "9", "C", "0", "<"};

    InputField* field = nullptr;  // set before the pad wakes
    DigitPadSettings settings;

    // What key i does, as a click on it does.
    void Press(int key);
    // The button of key i (nullptr before the pad wakes).
    Button* key(int i) const { return _keys.at(static_cast<size_t>(i)); }

protected:
    void Awake() override;

private:
    std::array<Button*, kKeyCount> _keys{};
};

}  // namespace engine
