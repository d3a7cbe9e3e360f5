#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// Builders for the scenes' UI: every element is an object with a RectTransform under a parent
// element, anchored at one point of the parent (both anchors the same).
namespace spinfall::sceneui {

inline constexpr glm::vec2 kCentre{0.5f, 0.5f};

engine::RectTransform& Element(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A text in a box of the given size.
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, engine::Color color,
                    const std::string& text);
// One line of text, in a box 1000 wide and as tall as the font needs.
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                    glm::vec2 position, float fontSize, engine::Color color, const std::string& text = "");
engine::Image& Panel(engine::Scene& scene, const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, engine::Color color, float cornerRadius);

}  // namespace spinfall::sceneui
