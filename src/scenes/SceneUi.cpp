/*
 * Creates UI elements in layers: Element makes the object and places its rectangle, and Label and
 * Panel add a text or an image to that same object. Each returns the component it added, so a
 * caller can go on adjusting it or reach its object to parent more elements.
 */
#include "scenes/SceneUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace spinfall::sceneui {

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = scene.CreateObject(name, &parent.transform()).AddComponent<engine::RectTransform>();
    // Both anchors on one point keep the element from stretching with its parent, so sizeDelta is
    // its whole size.
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, engine::Color color,
                    const std::string& text) {
    auto& label = Element(scene, name, parent, anchor, position, size).gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, float fontSize, engine::Color color, const std::string& text) {
    // The box height follows the font, leaving half a line to spare: size 52 gives a box 1000 by
    // 78.
    return Label(scene, name, parent, anchor, position, {1000.0f, fontSize * 1.5f}, fontSize, color, text);
}

engine::Image& Panel(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, engine::Color color, float cornerRadius) {
    auto& image = Element(scene, name, parent, anchor, position, size).gameObject().AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

}  // namespace spinfall::sceneui
