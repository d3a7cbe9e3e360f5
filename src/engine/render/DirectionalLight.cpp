/*
 * Derives the light's travel direction from its object's rotation.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const {
    return glm::normalize(transform().rotation() * glm::vec3(0, 0, 1));
}

}  // namespace engine
