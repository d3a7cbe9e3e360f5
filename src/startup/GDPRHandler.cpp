/*
 * Decides which scene follows the loading screen. Start prepares the level and asks for the
 * region; the reply, or the time-out in Update, ends in CheckEEARegionCallback, which loads the
 * game directly or goes through the consent test. The flags _waiting and _decided let just one
 * result through.
 */
#include "startup/GDPRHandler.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "engine/storage/Settings.h"
#include "game/LevelMgr.h"
#include "maze/LevelCatalogue.h"

namespace spinfall {

using engine::RegionDetectionMethod;
using engine::RegionResult;

void GDPRHandler::Start() {
    PrepareFirstLevel();
    CheckWithCustomMethodList();
}

// An override wins over the stored level and is not written back to the settings; with neither,
// level 1 is prepared.
void GDPRHandler::PrepareFirstLevel() {
    auto* settings = scene().Service<engine::Settings>();
    const int32_t stored = settings ? settings->GetInt(LevelMgr::kLevelKey, 1) : 1;
    const int32_t level = levelOverride.value_or(stored);
    PrepareLevel(level);
}

void GDPRHandler::CheckWithCustomMethodList() {
    std::vector<RegionDetectionMethod> methods = {
        RegionDetectionMethod::kTelephony,
        RegionDetectionMethod::kOnlineLookup,
        RegionDetectionMethod::kLocale,
        RegionDetectionMethod::kTimeZone,
    };
    auto* region = scene().Service<engine::ConsentRegionService>();
    if (!region) {
        engine::LogError("start-up: no consent-region service; the region counts as undetermined");
        CheckEEARegionCallback(RegionResult::kUndetermined);
        return;
    }
    // A copy is kept because the list itself is moved into the request below, and the time-out in
    // Update still needs it.
    _methods = methods;
    _self = std::make_shared<GDPRHandler*>(this);
    _checkStartedAt = time().time;
    _waiting = true;
    // The service may hold this callback longer than the component lives. The weak pointer does
    // not extend _self, so a late call finds it expired and touches nothing.
    region->CheckRegion(std::move(methods), [self = std::weak_ptr<GDPRHandler*>(_self)](RegionResult result) {
        if (const auto handler = self.lock()) (*handler)->CheckEEARegionCallback(result);
    });
}

void GDPRHandler::Update() {
    // The clock sums frame times; the tolerance keeps rounding from costing a frame.
    if (!_waiting || time().time - _checkStartedAt < kRegionTimeoutSeconds - 1e-6) return;
    auto* region = scene().Service<engine::ConsentRegionService>();
    const RegionResult result = region ? region->AnswerWithoutWaiting(_methods) : RegionResult::kUndetermined;
    engine::LogWarning("start-up: no region answer in time; the device's locale and time zone say " +
                       std::string(engine::ToString(result)));
    CheckEEARegionCallback(result);
}

// An undetermined region takes the same branch as one outside the EEA.
void GDPRHandler::CheckEEARegionCallback(RegionResult result) {
    if (_decided) return;
    _decided = true;
    _waiting = false;
    if (result == RegionResult::kInEea) {
        checkvalidate();
    } else {
        Load(kGameScene);
    }
}

// Without an advertising service no acceptance can be read, so the consent scene opens.
void GDPRHandler::checkvalidate() {
    auto* ads = scene().Service<engine::AdService>();
    if (ads && ads->IsConsentAccepted()) {
        ads->Initialize();
        Load(kGameScene);
    } else {
        Load(kConsentScene);
    }
}

void GDPRHandler::Load(const char* sceneName) {
    if (auto* loader = scene().Service<engine::SceneLoader>()) {
        loader->LoadScene(sceneName);
    } else {
        engine::LogError(std::string("start-up: no scene loader to open \"") + sceneName + "\"");
    }
}

}  // namespace spinfall
