#include "startup/GDPRHandler.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/services/ConsentRegionService.h"
#include "engine/storage/Settings.h"
#include "fakes/RecordingSceneLoader.h"
#include "game/LevelMgr.h"
#include "maze/LevelCatalogue.h"
#include "fakes/RecordingServices.h"
#include "scenes/GameScene.h"
#include "scenes/StartupScene.h"
#include "support/SceneFixture.h"

namespace spinfall {
namespace {

using engine::RegionResult;
using Calls = std::vector<std::string>;

const std::string kCheck = "CheckRegion(telephony, online, locale, time-zone)";

// The real start-up scene with recording fakes of the services and of the scene loader, all writing
// into one list of calls.
class GDPRHandlerTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        loader.sharedCalls = &fakes.calls;
        services.Set<engine::AdService>(&fakes.ads);
        services.Set<engine::ConsentRegionService>(&fakes.consentRegion);
        services.Set<engine::SceneLoader>(&loader);
    }
    void LoadStartup() {
        Load([](engine::Scene& s) { BuildStartupScene(s, {}); }, StartupSceneSettings::kName);
    }

    engine::fakes::RecordingServices fakes;
    engine::fakes::RecordingSceneLoader loader;
};

TEST_F(GDPRHandlerTest, RegionAndStoredConsentChooseTheFirstScene) {
    struct Case {
        const char* name;
        RegionResult region;
        bool accepted;  // the stored consent, as the advertising service reports it
        Calls after;    // the calls that the answer causes, in order
    };
    const Case cases[] = {
        {"outside the EEA: no consent query", RegionResult::kNotInEea, true, {"LoadScene(SampleScene)"}},
        {"undetermined counts as outside", RegionResult::kUndetermined, false, {"LoadScene(SampleScene)"}},
        {"EEA without acceptance: the consent scene",
         RegionResult::kInEea,
         false,
         {"IsConsentAccepted", "LoadScene(GDPR)"}},
        {"EEA with acceptance: initialised first, then the game",
         RegionResult::kInEea,
         true,
         {"IsConsentAccepted", "Initialize", "LoadScene(SampleScene)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.calls.clear();
        fakes.ads.consentAccepted = c.accepted;
        LoadStartup();
        // The check starts with the scene; nothing more happens over the frames before its answer.
        StepFrames(10);
        ASSERT_EQ(fakes.calls, Calls{kCheck});

        fakes.consentRegion.AnswerRegion(c.region);
        Calls expected{kCheck};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(fakes.calls, expected);
        // One pass: later frames add nothing.
        StepSeconds(4.0f);
        EXPECT_EQ(fakes.calls, expected);
    }
}

TEST_F(GDPRHandlerTest, NoAnswerWithinThreeSecondsIsDecidedByTheDeviceItself) {
    struct Case {
        RegionResult device;  // what the locale and the time zone say
        const char* opens;
    };
    const Case cases[] = {
        {RegionResult::kInEea, "LoadScene(GDPR)"},
        {RegionResult::kNotInEea, "LoadScene(SampleScene)"},
        {RegionResult::kUndetermined, "LoadScene(SampleScene)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.device)));
        fakes.calls.clear();
        fakes.consentRegion.withoutWaitingQueries = 0;
        fakes.consentRegion.answerWithoutWaiting = c.device;
        fakes.ads.consentAccepted = false;
        LoadStartup();
        StepSeconds(2.9f);
        EXPECT_EQ(fakes.calls, Calls{kCheck});
        EXPECT_EQ(fakes.consentRegion.withoutWaitingQueries, 0) << "asked before the time-out";
        StepSeconds(0.2f);
        EXPECT_EQ(fakes.consentRegion.withoutWaitingQueries, 1);
        EXPECT_EQ(fakes.calls.back(), c.opens);
        // An answer that comes after the time-out changes nothing, whatever it says.
        const size_t calls = fakes.calls.size();
        fakes.consentRegion.AnswerRegion(c.device == RegionResult::kInEea ? RegionResult::kNotInEea
                                                                          : RegionResult::kInEea);
        StepFrames(5);
        EXPECT_EQ(fakes.calls.size(), calls);
    }
}

TEST_F(GDPRHandlerTest, AHungCheckOfTheLocalProviderIsDecidedByTheDevicesLocale) {
    // The provider is never ticked, as a look-up that hangs never calls back.
    engine::LocalConsentRegionService region([] {
        return engine::DeviceRegionInfo{"de_DE.UTF-8", "Etc/UTC"};
    });
    services.Set<engine::ConsentRegionService>(&region);
    fakes.ads.consentAccepted = false;
    LoadStartup();
    StepSeconds(3.1f);
    EXPECT_EQ(fakes.calls, (Calls{"IsConsentAccepted", "LoadScene(GDPR)"}));
}

// The start-up scene is built before the first frame; the game's first level has its mazes built
// with it, so that the game scene starts the level without building them.
TEST_F(GDPRHandlerTest, TheFirstLevelsMazesAreBuiltWithTheStartupScene) {
    engine::MemorySettings settings;
    services.Set<engine::Settings>(&settings);
    settings.SetInt(LevelMgr::kLevelKey, 95);
    struct Case {
        std::optional<int32_t> levelOverride;
        int level;  // the level the game will open on
    };
    for (const Case& c : {Case{std::nullopt, 95}, Case{115, 115}}) {
        SCOPED_TRACE(c.level);
        ForgetPreparedLayouts();
        StartupSceneSettings startup;
        startup.levelOverride = c.levelOverride;
        Load([&](engine::Scene& s) { BuildStartupScene(s, startup); }, StartupSceneSettings::kName);
        EXPECT_TRUE(IsLevelPrepared(c.level));
    }
}

// The app's own wiring: the scene manager is the loader, the local region provider answers.
class GateOnTheAppsServicesTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        services.Set<engine::SceneLoader>(&manager);
        services.Set<engine::ConsentRegionService>(&region);
        services.Set<engine::AdService>(&fakes.ads);
        manager.Register(StartupSceneSettings::kName, [](engine::Scene& s) { BuildStartupScene(s, {}); });
    }
    // One frame as the app runs it: the frame, then the services' timers.
    void AppFrames(int n) {
        for (int i = 0; i < n; ++i) {
            StepFrames(1);
            region.Tick(time().time);
        }
    }
    std::string Current() const { return manager.current()->name(); }

    engine::LocalConsentRegionService region;
    engine::fakes::RecordingServices fakes;
};

TEST_F(GateOnTheAppsServicesTest, AnAnswerOnTheFirstFrameOpensTheGameOnTheSecond) {
    manager.Register(GameSceneSettings::kName, [](engine::Scene&) {});
    region.SetFixedAnswer(RegionResult::kNotInEea);
    manager.LoadSceneNow(StartupSceneSettings::kName);
    AppFrames(1);
    EXPECT_EQ(Current(), StartupSceneSettings::kName);
    AppFrames(1);
    EXPECT_EQ(Current(), GameSceneSettings::kName);
}

TEST_F(GateOnTheAppsServicesTest, AnAnswerAfterTheStartupSceneHasEndedReachesNothing) {
    manager.Register(GameSceneSettings::kName, [](engine::Scene&) {});
    engine::fakes::RecordingConsentRegionService silent;
    services.Set<engine::ConsentRegionService>(&silent);
    manager.LoadSceneNow(StartupSceneSettings::kName);
    StepSeconds(3.1f);
    ASSERT_EQ(Current(), GameSceneSettings::kName);
    silent.AnswerRegion(RegionResult::kInEea);  // the gate is gone with its scene
    StepFrames(2);
    EXPECT_EQ(Current(), GameSceneSettings::kName);
    EXPECT_TRUE(fakes.ads.calls.empty());
}

TEST_F(GateOnTheAppsServicesTest, ReloadingTheGameSceneDoesNotRunTheGateAgain) {
    engine::MemorySettings settings;
    engine::Input input;
    input.SetScreenSize({1080, 1920});
    services.Set<engine::Settings>(&settings);
    services.Set<engine::Input>(&input);
    services.Set<engine::LeaderboardService>(&fakes.leaderboard);
    engine::fakes::RecordingConsentRegionService recording;
    services.Set<engine::ConsentRegionService>(&recording);
    manager.Register(GameSceneSettings::kName, [](engine::Scene& s) { BuildGameScene(s, {}); });

    manager.LoadSceneNow(StartupSceneSettings::kName);
    recording.AnswerRegion(RegionResult::kNotInEea);
    StepFrames(1);
    ASSERT_EQ(Current(), GameSceneSettings::kName);
    // The settings save reloads the game scene by name.
    manager.LoadScene(GameSceneSettings::kName);
    StepFrames(30);
    EXPECT_EQ(Current(), GameSceneSettings::kName);
    EXPECT_EQ(recording.checks.size(), 1u);
    EXPECT_EQ(recording.PendingChecks(), 0u);
}

}  // namespace
}  // namespace spinfall
