#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/ConsentRegionService.h"

namespace spinfall {

// The start-up gate. Once, when the start-up scene starts, it asks the consent-region service whether
// the device is in the European Economic Area and then opens the first scene by name through the
// scene loader: the game, or first the consent scene for a player in the EEA whose stored advertising
// consent is not an acceptance (no choice and a refusal alike, so such a player is asked at every
// launch). Outside the EEA, and when the region cannot be told, the game opens without a consent
// query.
//
// The region answer comes on a later frame, from the service's Tick on the main thread; until then
// the start-up scene shows its loading screen. A check that has not answered after
// kRegionTimeoutSeconds of game time is decided by the methods that need no waiting (the device's
// locale, then its time zone: the service's AnswerWithoutWaiting), and counts as undetermined only
// when they cannot tell either; so a service that never calls back cannot keep the player on the
// loading screen, nor let a player in the EEA in without the consent query. Whichever comes first,
// the answer or the time-out, decides; anything later is ignored, and an answer that arrives after
// the scene has ended reaches nothing.
//
// The start-up scene is built before the first frame. There, before the check starts, the gate also
// builds the three mazes of the level that the game will open on (the stored level, or
// levelOverride), so that the game scene starts it without building any.
class GDPRHandler : public engine::Component {
public:
    static constexpr const char* kGameScene = "SampleScene";
    static constexpr const char* kConsentScene = "GDPR";
    static constexpr float kRegionTimeoutSeconds = 3.0f;  // s of game time

    // Set with the scene: the level that the first game scene plays instead of the stored one.
    std::optional<int32_t> levelOverride;

    // Starts the region check with the detection methods in their order: telephony, online look-up,
    // locale, time zone. Called from Start.
    void CheckWithCustomMethodList();
    // The region answer: in the EEA, the consent test; otherwise the game.
    void CheckEEARegionCallback(engine::RegionResult result);
    // The consent test of a player in the EEA: an accepted consent initialises the advertising
    // service and opens the game; anything else opens the consent scene.
    void checkvalidate();

    // Whether the first scene has been chosen (by the answer or the time-out).
    bool decided() const { return _decided; }

protected:
    void Start() override;
    void Update() override;

private:
    void PrepareFirstLevel();
    void Load(const char* sceneName);

    // The callback's way back to this component; it expires with the component.
    std::shared_ptr<GDPRHandler*> _self;
    std::vector<engine::RegionDetectionMethod> _methods;  // of the check under way
    double _checkStartedAt = 0;                           // s, game time
    bool _waiting = false;
    bool _decided = false;
};

}  // namespace spinfall
