#include "scenes/StartupScene.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneUi.h"
#include "startup/GDPRHandler.h"
#include "startup/LoadingSpinner.h"

namespace spinfall {

// The gate and the consent scene open the game by this name.
static_assert(std::string_view(GDPRHandler::kGameScene) == GameSceneSettings::kName);

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;

// An image that lives as long as the scene (textures must outlive the frames that draw them).
class OwnedImage : public engine::Component {
public:
    engine::UiImage image;
};

// A vertical gradient, top to bottom, as a tall thin texture that the sprite stretches over the screen.
const engine::UiImage& MakeGradient(Scene& scene, Color top, Color bottom) {
    engine::UiImage& image = scene.CreateObject("BackgroundImage").AddComponent<OwnedImage>().image;
    engine::Painter(image, 2, 256).VerticalGradient(top, bottom);
    return image;
}

}  // namespace

GameObject& BuildStartupBackdrop(Scene& scene, const StartupLook& look) {
    scene.CreateObject("Background").AddComponent<engine::SpriteRenderer>().sprite =
        &MakeGradient(scene, look.backgroundTop, look.backgroundBottom);
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

void BuildStartupScene(Scene& scene, const StartupSceneSettings& s) {
    GameObject& canvas = BuildStartupBackdrop(scene, s.look);

    sceneui::Label(scene, "Title", canvas, sceneui::kCentre, {0.0f, 300.0f}, 150.0f, s.look.textColor, "Spinfall");

    // The ring of dots, clockwise from the top.
    GameObject& ring = scene.CreateObject("Spinner", &canvas.transform());
    ring.AddComponent<engine::RectTransform>().sizeDelta = {2 * s.spinnerRadius, 2 * s.spinnerRadius};
    auto& spinner = ring.AddComponent<LoadingSpinner>();
    for (int i = 0; i < s.spinnerDots; ++i) {
        const float angle =
            static_cast<float>(i) * 360.0f / static_cast<float>(s.spinnerDots) * engine::kDeg2Rad;
        GameObject& dot = scene.CreateObject("Dot", &ring.transform());
        auto& rect = dot.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = {s.spinnerRadius * std::sin(angle), s.spinnerRadius * std::cos(angle)};
        rect.sizeDelta = {s.spinnerDotSize, s.spinnerDotSize};
        auto& image = dot.AddComponent<engine::Image>();
        image.color = s.look.accentColor;
        image.cornerRadius = s.spinnerDotSize * 0.5f;
        spinner.dots.push_back(&image);
    }

    Color quiet = s.look.textColor;
    quiet.a = 0.7f;
    sceneui::Label(scene, "Loading", canvas, sceneui::kCentre, {0.0f, -240.0f}, 52.0f, quiet, "Loading\u2026");

    scene.CreateObject("Consent Gate").AddComponent<GDPRHandler>().levelOverride = s.levelOverride;
}

}  // namespace spinfall
