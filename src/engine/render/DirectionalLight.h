#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// The scene's sun: parallel light travelling along its object's +z (turn the object to aim it), plus
// the scene's ambient light. The renderer uses the first one on a shown object; without one, meshes get
// a default light from the upper left behind the camera.
class DirectionalLight : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.42f, 0.42f, 0.46f, 1.0f};  // added to every surface, lit or not

    // The world direction the light travels in (unit length).
    glm::vec3 direction() const;
};

}  // namespace engine
