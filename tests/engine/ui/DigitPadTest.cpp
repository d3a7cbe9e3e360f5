#include "engine/ui/DigitPad.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// A field and a 600 x 800 unit pad under it, on the fixture's half-size window.
class DigitPadTest : public testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform& box = AddElement("field", {400, 100}, {0, 600});
        field = &box.gameObject().AddComponent<InputField>();
        field->contentType = InputField::ContentType::kInteger;
        RectTransform& rect = AddElement("pad", {600, 800}, {0, -200});
        pad = &rect.gameObject().AddComponent<DigitPad>();  // wakes at once: set its field first
    }
    void Click(int key) {
        const glm::vec2 p =
            pad->key(key)->gameObject().GetComponent<RectTransform>()->rectInPixels().center();
        Pointer(p, true);
        Pointer(p, false);
    }
    static int Key(const char* name) {
        for (int i = 0; i < DigitPad::kKeyCount; ++i)
            if (std::string_view(DigitPad::kKeys[static_cast<size_t>(i)]) == name) return i;
        return -1;
    }

    InputField* field = nullptr;
    DigitPad* pad = nullptr;
};

TEST_F(DigitPadTest, KeysEditTheFieldAndLeaveItFocusedForTheKeyboard) {
    pad->field = field;
    field->SetText("17");
    for (const char* key : {"C", "4", "0", "<", "2"}) Click(Key(key));
    EXPECT_EQ(field->text(), "42");
    EXPECT_TRUE(field->isFocused());
    ui->HandleTextInput("7");
    EXPECT_EQ(field->text(), "427");

    // The keys lie in a 3 x 4 grid, 1 at the top left and delete at the bottom right.
    const UiRect one = pad->key(Key("1"))->gameObject().GetComponent<RectTransform>()->rectInPixels();
    const UiRect del = pad->key(Key("<"))->gameObject().GetComponent<RectTransform>()->rectInPixels();
    EXPECT_LT(one.center().x, del.center().x);
    EXPECT_GT(one.center().y, del.center().y);
    EXPECT_NEAR(one.size().x, (600 / 3 - pad->settings.gap) * 0.5f, 0.5f);
}

}  // namespace
}  // namespace engine
