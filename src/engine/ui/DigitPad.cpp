/*
 * Builds a grid of button keys, three columns wide and four rows high, and turns their clicks into
 * edits of an input field. Awake creates an object for each kKeys entry, with an image, a label
 * child and a button whose listener hands the key's index to Press. Press looks that index up in
 * the same table, edits the field and then focuses it.
 */
#include "engine/ui/DigitPad.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void DigitPad::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) {
        LogError("UI: digit pad '" + gameObject().name() + "' has no RectTransform");
        return;
    }
    // Every key is an equal cell of the pad's rectangle, inset by half a gap on each side.
    constexpr int kColumns = 3, kRows = 4;
    for (int i = 0; i < kKeyCount; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        GameObject& object =
            scene().CreateObject(std::string("Key ") + kKeys[static_cast<size_t>(i)], &transform());
        auto& rect = object.AddComponent<RectTransform>();
        // Row 0 is the top row but anchors grow upwards, hence the subtraction from 1: key 4 is
        // column 1, row 1, and spans x 1/3 to 2/3 and y 0.5 to 0.75.
        rect.SetAnchors({static_cast<float>(column) / kColumns, 1.0f - static_cast<float>(row + 1) / kRows},
                        {static_cast<float>(column + 1) / kColumns, 1.0f - static_cast<float>(row) / kRows});
        rect.sizeDelta = glm::vec2(-settings.gap);
        const std::string_view name = kKeys[static_cast<size_t>(i)];
        const bool edit = name == "C" || name == "<";
        auto& image = object.AddComponent<Image>();
        image.color = edit ? settings.editKeyColor : settings.keyColor;
        image.cornerRadius = settings.cornerRadius;

        GameObject& labelObject = scene().CreateObject("Label", &object.transform());
        auto& labelRect = labelObject.AddComponent<RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.sizeDelta = {0, 0};
        auto& label = labelObject.AddComponent<Text>();
        // Only the label comes from the settings; the id and Press go by the kKeys name, so
        // relabelling a key leaves its action alone.
        label.text = name == "C"   ? settings.clearLabel
                     : name == "<" ? settings.deleteLabel
                                   : std::string(name);
        label.fontSize = settings.fontSize;
        label.color = settings.ink;

        auto& button = object.AddComponent<Button>();
        button.targetGraphic = &image;
        button.id = name == "C" ? "clear" : name == "<" ? "delete" : "digit" + std::string(name);
        button.AddClickListener([this, i] { Press(i); });
        _keys[static_cast<size_t>(i)] = &button;
    }
}

void DigitPad::Press(int key) {
    // The field is read at each press, so it may be set after the keys are built; until then
    // presses do nothing.
    if (!field || key < 0 || key >= kKeyCount) return;
    const std::string_view name = kKeys[static_cast<size_t>(key)];
    if (name == "C")
        field->SetText("");
    else if (name == "<")
        field->DeleteLast();
    else
        field->Type(std::string(name));
    field->Focus();
}

}  // namespace engine
