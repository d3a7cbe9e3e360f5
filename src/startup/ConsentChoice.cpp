/*
 * Turns a tap or an elapsed autoplay delay into one move to the game scene, with _chosen shared by
 * both routes so that whichever comes first shuts out the other.
 */
#include "startup/ConsentChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "startup/GDPRHandler.h"

namespace spinfall {

void ConsentChoice::Start() {
    _shownAt = time().time;
}

void ConsentChoice::Update() {
    // Counted from Start: shown at 1.5 s with a delay of 3, the skip comes at 4.5 s.
    if (_chosen || !autoSkipSeconds || time().time - _shownAt < *autoSkipSeconds) return;
    _chosen = true;
    engine::LogInfo("consent: autoplay goes on to the game; no choice is stored");
    OpenGame();
}

void ConsentChoice::Choose(bool accepted) {
    if (_chosen) return;
    _chosen = true;
    if (auto* ads = scene().Service<engine::AdService>()) {
        ads->SetConsent(accepted);
        // A refusal is passed on too, but does not initialise the service here.
        if (accepted) ads->Initialize();
    } else {
        engine::LogError("consent: no advertising service; the choice is not stored");
    }
    OpenGame();
}

void ConsentChoice::OpenGame() {
    if (auto* loader = scene().Service<engine::SceneLoader>()) {
        loader->LoadScene(GDPRHandler::kGameScene);
    } else {
        engine::LogError("consent: no scene loader to open the game");
    }
}

}  // namespace spinfall
