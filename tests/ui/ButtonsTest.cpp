/*
 * Covers two buttons: the text-to-level parser of the settings button, called as a plain function,
 * and the chain of actions behind the finish button. For the latter, recording subclasses replace
 * the background and the game system and write to the same list as the fake advertising service,
 * so one comparison checks both the calls and their order.
 */
#include "ui/Buttons.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "fakes/RecordingServices.h"
#include "game/GameSystem.h"
#include "support/SceneFixture.h"
#include "ui/Decorations.h"

namespace spinfall {
namespace {

// Accepted are decimal numbers from 1 to 100000, with optional blanks around them, one optional
// plus sign and leading zeros. Anything else gives nullopt instead of a partial or clamped value.
TEST(SaveSettingsButtonTest, ParsesAWholeLevelNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<int32_t> level;
    };
    // The last two entries overflow: 2147483648 is one more than int32_t can hold, and the
    // twenty-digit number does not fit in 64 bits either. Both must be refused, not wrapped into
    // range.
    const Case cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t42\n", 42},
        {"+7", 7},
        {"  +7", 7},
        {"0042", 42},
        {"1", 1},
        {"100000", 100000},
        // Not a level: the stored progress must stay as it is.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"4 2", std::nullopt},
        {"42a", std::nullopt},
        {"1e3", std::nullopt},
        {"4.5", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"+-5", std::nullopt},
        {"100001", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make empty and blank inputs visible in a failure message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(SaveSettingsButton::ParseLevel(c.text), c.level);
    }
}

// Records the steps of the finish button that are not service calls into the services' shared list.
class RecordingChangeMat final : public change_mat {
public:
    // Has to be set before the first Changebg, which uses it unchecked; the builder does so right
    // after adding the component.
    std::vector<std::string>* calls = nullptr;
    void Changebg() override { calls->push_back("Changebg"); }
};
class RecordingGameSystem final : public GameSystem {
public:
    std::vector<std::string>* calls = nullptr;
    // Logs the argument without calling the base class, so a click starts no real game in this
    // small scene.
    void InitGame(bool isContinue) override {
        calls->push_back(isContinue ? "InitGame(true)" : "InitGame(false)");
    }
};

class FinishButtonTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        services.Set<engine::AdService>(&fakes.ads);
        Load([this](engine::Scene& s) {
            s.CreateObject("Background").AddComponent<RecordingChangeMat>().calls = &fakes.calls;
            engine::GameObject& holder = s.CreateObject("GameSystem");
            holder.SetTag("GameSystem");
            holder.AddComponent<RecordingGameSystem>().calls = &fakes.calls;
            engine::GameObject& object = s.CreateObject("Continue");
            // The rectangle and the button are added before FinishButton, so they are present when
            // it starts and wires itself to the click.
            object.AddComponent<engine::RectTransform>();
            button = &object.AddComponent<engine::Button>();
            object.AddComponent<FinishButton>();
        });
        StepFrames(1);  // the button wires itself when it starts
        // Drops whatever was logged while the scene started, leaving just the calls of the click.
        fakes.calls.clear();
    }

    engine::fakes::RecordingServices fakes;
    engine::Button* button = nullptr;
};

TEST_F(FinishButtonTest, ClickHidesTheBannerShowsAnAdvertChangesTheBackgroundAndStartsTheNextGame) {
    // Click bypasses the pointer and no frame follows, so the four steps have to happen within
    // this call.
    button->Click();
    EXPECT_EQ(fakes.calls,
              (std::vector<std::string>{"HideBanner", "ShowInterstitial", "Changebg", "InitGame(false)"}));
}

}  // namespace
}  // namespace spinfall
