/*
 * Drives one input field through its on-screen and keyboard paths and checks the stored text, the
 * label and the listeners after each step. Pointer samples and typed text enter through the UI
 * system, which passes typing to the field that has the focus; the direct calls on the field need
 * no focus. The end-edit listener added in the set-up gathers its results in a list, so a test can
 * count how many edits have ended as well as read their text. That list runs on through a test,
 * which makes the later counts depend on the earlier steps.
 */
#include "engine/ui/InputField.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::UiFixture;

// A 400 x 100 unit field in the middle of the 540 x 960 window, with its label and placeholder on
// child objects.
class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform& rect = AddElement("field", {400, 100});
        rect.gameObject().AddComponent<Image>();
        field = &rect.gameObject().AddComponent<InputField>();
        field->textComponent =
            &AddElement("text", {400, 100}, {0, 0}, &rect.transform()).gameObject().AddComponent<Text>();
        field->placeholder =
            &AddElement("hint", {400, 100}, {0, 0}, &rect.transform()).gameObject().AddComponent<Text>();
        field->placeholder->text = "Level";
        field->AddEndEditListener([this](const std::string& text) { ended.push_back(text); });
    }
    // Press and release each take a frame of their own, because Pointer steps the scene after
    // every sample.
    void Tap(glm::vec2 point) {
        Pointer(point, true);
        Pointer(point, false);
    }

    // The field covers pixels (170, 455)-(370, 505), so the first point is its centre and the
    // second lies 295 pixels above its top edge.
    static constexpr glm::vec2 kOnField{270, 480}, kElsewhere{270, 800};
    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, FiltersTypedTextByContentTypeAndLimit) {
    using Type = InputField::ContentType;
    struct Case {
        const char* name;
        Type type;
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    // Strings in one row arrive as separate calls, so the sign and limit rules must look at the
    // text already held. With limit 6, "1000" and "000" give "100000" and the last "1" is refused.
    // With limit 3, two letters of two bytes each and one of three bytes fill the field with 7
    // bytes, and "!" is refused. In the last row the lone lead byte \xC3 is not kept to join the
    // "b" of the next call.
    const Case cases[] = {
        {"integer keeps digits and spaces only", Type::kInteger, 0, {"12a3", " 4.5e"}, "123 45"},
        {"integer takes a leading minus", Type::kInteger, 0, {"-", "5"}, "-5"},
        {"integer takes a plus after spaces", Type::kInteger, 0, {"  +", "7 "}, "  +7 "},
        {"integer takes no later sign", Type::kInteger, 0, {"5-", "-+", "6"}, "56"},
        {"integer takes one sign only", Type::kInteger, 0, {"+-", "+8"}, "+8"},
        {"integer limit", Type::kInteger, 6, {"1000", "000", "1"}, "100000"},
        {"standard keeps letters and spaces", Type::kStandard, 0, {"Hi 5!"}, "Hi 5!"},
        {"standard drops control characters",
         Type::kStandard,
         0,
         {"a\tb\n\x7f"
          "c"},
         "abc"},
        {"limit counts characters, not bytes",
         Type::kStandard,
         3,
         {"\xC3\xA4\xC3\xB6", "\xE2\x82\xAC!"},
         "\xC3\xA4\xC3\xB6\xE2\x82\xAC"},
        {"broken UTF-8 bytes are dropped", Type::kStandard, 0, {"a\x80\xC3", "b"}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // One field serves all the rows, so the text of the row before must go or it would count
        // towards this row's limit and sign rules.
        field->SetText("");
        field->Focus();
        for (const std::string& typed : c.typed) ui->HandleTextInput(typed);
        EXPECT_EQ(field->text(), c.expected);
        // Ends the edit so that the next row changes the type and limit of an unfocused field.
        field->Blur();
    }
}

TEST_F(InputFieldTest, SetTextIsFilteredAndBackspaceRemovesWholeCharacters) {
    field->contentType = InputField::ContentType::kInteger;
    field->characterLimit = 6;
    // The filter runs before the limit: dropping "x" leaves 1234567, which is then cut to six
    // digits. Cutting first would give 12345.
    field->SetText("12x34567");
    EXPECT_EQ(field->text(), "123456");
    // Makes room under the limit: 123456 becomes 12345, and "9" can then be added.
    field->DeleteLast();
    field->Type("9");
    EXPECT_EQ(field->text(), "123459") << "on-screen keys edit an unfocused field";
    EXPECT_TRUE(ended.empty()) << "SetText runs no listener";

    field->contentType = InputField::ContentType::kStandard;
    field->SetText("a\xE2\x82\xAC");  // "a€"
    field->Focus();
    // The euro sign is three bytes long, and one backspace must take them all, or broken UTF-8
    // would stay behind.
    ui->HandleKey(EditKey::kBackspace);
    EXPECT_EQ(field->text(), "a");
    ui->HandleKey(EditKey::kBackspace);
    // This one acts on text that is already empty, which must be harmless.
    ui->HandleKey(EditKey::kBackspace);
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, TapFocusesTypingEditsAndEnterEndsTheEdit) {
    ui->HandleTextInput("7");
    EXPECT_EQ(field->text(), "") << "not focused: typing goes nowhere";

    Tap(kOnField);
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui->focused(), field);
    ui->HandleTextInput("42");
    // No frame runs between typing and this check, so the label has to be updated within the call.
    // The caret belongs to the label alone: the listeners below receive "42" without it.
    EXPECT_EQ(field->textComponent->text, "42|") << "the label shows a caret while editing";
    EXPECT_FALSE(field->placeholder->enabled);

    std::vector<std::string> submitted;
    field->AddSubmitListener([&](const std::string& text) {
        EXPECT_FALSE(field->isFocused()) << "the edit has ended first";
        submitted.push_back(text);
    });
    ui->HandleKey(EditKey::kEnter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui->focused(), nullptr);
    EXPECT_EQ(field->textComponent->text, "42");
    EXPECT_EQ(ended, (std::vector<std::string>{"42"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"42"}));
    // This edit ends by a press elsewhere, which must leave the submit list at its one entry from
    // Enter.
    Tap(kOnField);
    Tap(kElsewhere);
    EXPECT_EQ(submitted.size(), 1u) << "only Enter submits";
    ui->HandleTextInput("9");
    EXPECT_EQ(field->text(), "42");
}

TEST_F(InputFieldTest, EditEndsOnAPressElsewhereOrWhenHidden) {
    Tap(kOnField);
    Pointer(kOnField, true);  // a second press on the field keeps the focus
    Pointer(kOnField, false);
    EXPECT_TRUE(field->isFocused());
    Pointer(kElsewhere, true);
    EXPECT_FALSE(field->isFocused()) << "the press ends the edit at once";
    Pointer(kElsewhere, false);
    EXPECT_EQ(ended.size(), 1u);

    // The field starts unfocused here, and the release comes outside it.
    Pointer(kOnField, true);
    Pointer(kElsewhere, true);
    Pointer(kElsewhere, false);
    EXPECT_FALSE(field->isFocused()) << "a press that slides off the field does not focus it";

    Tap(kOnField);
    field->gameObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui->focused(), nullptr);
    // One edit ended by the press elsewhere and one by hiding the field; the press that slid off
    // adds none.
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, FocusingAnotherFieldEndsTheFirstEdit) {
    RectTransform& otherRect = AddElement("other", {400, 100}, {0, 400});
    // This field has neither label nor placeholder, so it also shows that both are optional.
    auto& other = otherRect.gameObject().AddComponent<InputField>();
    field->Focus();
    ui->HandleTextInput("1");
    other.Focus();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"1"}));
    ui->HandleTextInput("2");
    EXPECT_EQ(other.text(), "2");
    EXPECT_EQ(field->text(), "1");
}

TEST_F(InputFieldTest, PlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(field->placeholder->enabled);
    // The text label is empty and adds no quad, so the count stays at two as the placeholder and
    // the text change places.
    EXPECT_EQ(canvas->BuildDrawList(kScreen).quads.size(), 2u) << "background and placeholder";
    field->SetText("5");
    EXPECT_FALSE(field->placeholder->enabled);
    EXPECT_EQ(canvas->BuildDrawList(kScreen).quads.size(), 2u) << "background and text";
    field->SetText("");
    EXPECT_TRUE(field->placeholder->enabled);
}

}  // namespace
}  // namespace engine
