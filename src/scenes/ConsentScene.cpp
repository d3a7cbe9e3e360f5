/*
 * Lays out the consent screen: a text card on the startup backdrop with two buttons below it. Both
 * buttons point to one ConsentChoice component, which is therefore made before them. MakeButton
 * gives a button its look and its engine Button, and the builder then adds the component that
 * tells accepting from declining.
 */
#include "scenes/ConsentScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneUi.h"
#include "startup/ConsentButtons.h"
#include "startup/ConsentChoice.h"

namespace spinfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;

using sceneui::kCentre;
using sceneui::Label;
using sceneui::Panel;

// A rounded button with a centred label; the caller adds the component that handles its click.
GameObject& MakeButton(Scene& scene, const std::string& name, GameObject& parent, float y,
                       const ConsentSceneSettings& s, Color fill, Color textColor, const std::string& text) {
    // A corner radius of half the height rounds the ends fully: 90 units for a height of 180.
    engine::Image& image = Panel(scene, name, parent, kCentre, {0.0f, y}, {s.buttonWidth, s.buttonHeight},
                                 fill, s.buttonHeight * 0.5f);
    GameObject& button = image.gameObject();
    button.AddComponent<engine::Button>().targetGraphic = &image;
    Label(scene, "Label", button, kCentre, {0.0f, 0.0f}, {s.buttonWidth, s.buttonHeight}, 68.0f, textColor,
          text);
    return button;
}

}  // namespace

void BuildConsentScene(Scene& scene, const ConsentSceneSettings& s) {
    GameObject& canvas = BuildStartupBackdrop(scene, s.look);
    const Color text = s.look.textColor;

    auto& choice = scene.CreateObject("Consent").AddComponent<ConsentChoice>();
    choice.autoSkipSeconds = s.autoSkipSeconds;

    GameObject& card =
        Panel(scene, "Card", canvas, kCentre, {0.0f, 250.0f}, {940.0f, 1040.0f}, {1, 1, 1, 0.92f}, 48.0f)
            .gameObject();
    Label(scene, "Heading", card, kCentre, {0.0f, 410.0f}, {860.0f, 100.0f}, 62.0f, text, s.heading);
    engine::Text& body =
        Label(scene, "Body", card, kCentre, {0.0f, -55.0f}, {820.0f, 760.0f}, 44.0f, text, s.body);
    body.font = "DejaVu Sans";
    body.horizontalAlign = engine::HorizontalAlign::kLeft;

    // The button centres lie 220 units apart, so the default height of 180 leaves a gap of 40; a
    // height above 220 would make them overlap.
    GameObject& accept =
        MakeButton(scene, "Accept", canvas, -560.0f, s, s.acceptColor, Color::White(), s.acceptLabel);
    accept.AddComponent<ConsentAcceptButton>().choice = &choice;
    // MakeButton has already added the Button, so the lookup finds it; the id names it for
    // scripted taps.
    accept.GetComponent<engine::Button>()->id = "accept";
    GameObject& decline =
        MakeButton(scene, "Decline", canvas, -780.0f, s, s.declineColor, text, s.declineLabel);
    decline.AddComponent<ConsentDeclineButton>().choice = &choice;
    decline.GetComponent<engine::Button>()->id = "decline";
}

}  // namespace spinfall
