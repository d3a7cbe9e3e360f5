#pragma once

#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "scenes/StartupScene.h"
#include "startup/GDPRHandler.h"

namespace spinfall {

// Everything the consent scene sets: its texts, its layout and the autoplay pass.
struct ConsentSceneSettings {
    static constexpr const char* kName = GDPRHandler::kConsentScene;

    StartupLook look;
    std::string heading = "Adverts and your data";
    // No wrapping in labels: the lines are broken by hand to fit the card.
    std::string body =
        "Spinfall is free to play because\n"
        "it shows adverts.\n"
        "\n"
        "With your consent, the adverts may\n"
        "use an identifier of this device\n"
        "and its rough location to choose\n"
        "what you see and to count how\n"
        "often each advert is shown.\n"
        "\n"
        "You play in the European Economic\n"
        "Area, so we ask you first. If you\n"
        "decline, you still see adverts, but\n"
        "they are not chosen for you, and\n"
        "we ask again at the next start.";
    std::string acceptLabel = "Accept";
    std::string declineLabel = "Decline";

    engine::Color acceptColor{0.20f, 0.78f, 0.42f, 1.0f};  // the game's "Next level" green
    engine::Color declineColor = engine::Color::White();
    float buttonWidth = 860.0f;   // layout units
    float buttonHeight = 180.0f;  // about 11 mm on a 6-inch phone: wider than a thumb's touch

    // Autoplay runs: go on to the game after this many seconds, storing no choice (see ConsentChoice).
    std::optional<float> autoSkipSeconds;
};

// Builds the consent scene: a card with a short explanation of what the adverts use and why consent
// is asked, and the accept and decline buttons. Either choice is stored through the advertising
// service and opens the game scene.
void BuildConsentScene(engine::Scene& scene, const ConsentSceneSettings& settings);

}  // namespace spinfall
