/*
 * Checks the consent scene twice over: alone, with fakes that log calls, and as part of repeated
 * launches on a real scene manager and local services. Taps go through the UI system as pointer
 * events, so layout and hit testing take part. In the first group the evidence is one ordered list
 * of calls; in the second it is the name of the scene that ends up current and the state of the
 * advertising service.
 */
#include "scenes/ConsentScene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/services/AdService.h"
#include "engine/services/ConsentRegionService.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "fakes/RecordingSceneLoader.h"
#include "fakes/RecordingServices.h"
#include "scenes/GameScene.h"
#include "scenes/StartupScene.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

using Calls = std::vector<std::string>;

class ConsentSceneFixture : public testing::SceneFixture {
protected:
    // A tap (press, then release a frame later) at the centre of the scene's object `name`.
    void Tap(const std::string& name) {
        engine::GameObject* object = nullptr;
        // The loop runs to the end, so if several objects share the name the last one is tapped.
        for (const auto& o : scene().objects())
            if (o->name() == name) object = o.get();
        // A failed ASSERT leaves just this helper, and the calling test carries on; its later
        // expectations then fail too.
        ASSERT_NE(object, nullptr) << name;
        auto* ui = scene().FindSystem<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
        // The screen size comes first because the pixel rectangle read next depends on it.
        ui->SetScreenSize({1080, 1920});
        const glm::vec2 centre = object->GetComponent<engine::RectTransform>()->rectInPixels().center();
        ui->HandlePointer(centre, true);
        StepFrames(1);
        // The button acts within this release, so callers can read the logged calls without
        // stepping another frame.
        ui->HandlePointer(centre, false);
    }
};

// The consent scene on recording fakes.
class ConsentSceneTest : public ConsentSceneFixture {
protected:
    void SetUp() override {
        // Loader and services write to the same list, which lets a test check the order between a
        // service call and a scene load.
        loader.sharedCalls = &fakes.calls;
        services.Set<engine::AdService>(&fakes.ads);
        services.Set<engine::SceneLoader>(&loader);
    }
    void LoadConsent(const ConsentSceneSettings& settings = {}) {
        // The settings are captured by value because the manager stores the builder under the
        // scene's name, beyond the lifetime of the argument.
        Load([settings](engine::Scene& s) { BuildConsentScene(s, settings); }, ConsentSceneSettings::kName);
    }

    engine::fakes::RecordingServices fakes;
    engine::fakes::RecordingSceneLoader loader;
};

TEST_F(ConsentSceneTest, EitherButtonStoresTheChoiceOnceAndOpensTheGame) {
    struct Case {
        const char* button;
        Calls expected;
    };
    // Accepting stores the choice and initialises advertising before the load; declining stores
    // the choice and goes straight to the load.
    const Case cases[] = {
        {"Accept", {"SetConsent(true)", "Initialize", "LoadScene(SampleScene)"}},
        {"Decline", {"SetConsent(false)", "LoadScene(SampleScene)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        fakes.calls.clear();
        // Loading afresh gives the second case a scene in which no button has been pressed yet.
        LoadConsent();
        StepFrames(2);
        EXPECT_TRUE(fakes.calls.empty());
        Tap(c.button);
        EXPECT_EQ(fakes.calls, c.expected);
        // A second tap before the scene changes (the fake loader never changes it) stores nothing more.
        Tap(c.button);
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        Tap(c.button == std::string("Accept") ? "Decline" : "Accept");
        EXPECT_EQ(fakes.calls, c.expected);
    }
}

TEST_F(ConsentSceneTest, AutoplayGoesOnToTheGameWithoutStoringAChoice) {
    ConsentSceneSettings settings;
    settings.autoSkipSeconds = 1.0f;
    LoadConsent(settings);
    // 0.9 s is 54 frames, just short of the limit; the 12 frames of the next step bring the total
    // to 1.1 s and cross it. The last 60 frames show that the load is not repeated.
    StepSeconds(0.9f);
    EXPECT_TRUE(fakes.calls.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(fakes.calls, Calls{"LoadScene(SampleScene)"});
    StepSeconds(1.0f);
    EXPECT_EQ(fakes.calls, Calls{"LoadScene(SampleScene)"});
}

// Launch after launch on the app's own services: the scene manager, the local advertising service
// on settings that outlive the launches, and a region check answered "in the EEA".
class ConsentLaunchesTest : public ConsentSceneFixture {
protected:
    void SetUp() override {
        region.SetFixedAnswer(engine::RegionResult::kInEea);
        // With the manager itself as loader, a requested load really changes the current scene,
        // unlike with the recording loader.
        services.Set<engine::SceneLoader>(&manager);
        services.Set<engine::ConsentRegionService>(&region);
        services.Set<engine::AdService>(&ads);
        manager.Register(StartupSceneSettings::kName, [](engine::Scene& s) { BuildStartupScene(s, {}); });
        manager.Register(ConsentSceneSettings::kName, [](engine::Scene& s) { BuildConsentScene(s, {}); });
        // The game scene is empty because these tests look at nothing but its name.
        manager.Register(GameSceneSettings::kName, [](engine::Scene&) {});
    }
    // A launch: the start-up scene, then frames as the app runs them until the gate has left it.
    std::string Launch() {
        manager.LoadSceneNow(StartupSceneSettings::kName);
        // The limit of five frames keeps a gate that never leaves from hanging the test; the
        // start-up scene's name is then returned and the caller's check fails. The region service
        // is ticked after the frame, so its answer can change the scene on a following frame at
        // the earliest.
        for (int i = 0; i < 5 && scene().name() == StartupSceneSettings::kName; ++i) {
            StepFrames(1);
            region.Tick(time().time);
        }
        return scene().name();
    }
    std::string TapAndWait(const std::string& button) {
        Tap(button);
        // The tap merely requests the load; the manager carries it out during this frame.
        StepFrames(1);
        return scene().name();
    }

    // Must be declared before ads, which is constructed from it. Both last for the whole test, so
    // a stored choice carries over from one Launch to the next.
    engine::MemorySettings settings;
    engine::LocalAdService ads{settings};
    engine::LocalConsentRegionService region;
};

TEST_F(ConsentLaunchesTest, DecliningAsksAgainNextLaunchAndAcceptingDoesNot) {
    ASSERT_EQ(Launch(), "GDPR");
    EXPECT_EQ(TapAndWait("Decline"), "SampleScene");
    EXPECT_FALSE(ads.IsInitialized());

    ASSERT_EQ(Launch(), "GDPR");
    EXPECT_EQ(TapAndWait("Accept"), "SampleScene");
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(ads.IsConsentAccepted());

    // The acceptance stored by the second launch lets the third pass the gate without showing the
    // consent scene.
    EXPECT_EQ(Launch(), "SampleScene");
}

}  // namespace
}  // namespace spinfall
