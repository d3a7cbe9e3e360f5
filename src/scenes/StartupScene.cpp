#include "scenes/StartupScene.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
    image.width = 2;
    image.height = 256;
    image.rgba.resize(static_cast<size_t>(image.width * image.height * 4));
    for (int y = 0; y < image.height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(image.height - 1);  // rows top-down
        const float c[4] = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                            top.b + (bottom.b - top.b) * t, 1.0f};
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < 4; ++k)
                image.rgba[static_cast<size_t>((y * image.width + x) * 4 + k)] =
                    static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
    }
    image.version = 1;
    return image;
}

engine::Text& CentredLabel(Scene& scene, const std::string& name, GameObject& parent, float y, float fontSize,
                           Color color, const std::string& text) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {0.0f, y};
    rect.sizeDelta = {1000.0f, fontSize * 1.5f};
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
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

    CentredLabel(scene, "Title", canvas, 300.0f, 150.0f, s.look.textColor, "Spinfall");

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
    CentredLabel(scene, "Loading", canvas, -240.0f, 52.0f, quiet, "Loading\u2026");

    scene.CreateObject("Consent Gate").AddComponent<GDPRHandler>();
}

}  // namespace spinfall
