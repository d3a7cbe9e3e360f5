/*
 * Builds view and projection matrices from an object's transform and the lens fields, projects
 * world points to pixels with them, and picks the camera for a scene. The matrices are computed
 * afresh on each call, so a changed field or transform takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // The conjugate is the inverse only for a unit quaternion, hence the normalisation first.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(glm::normalize(transform().rotation())));
    return glm::translate(rotation, -transform().position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: camera-space +z maps into the screen, +x to the right, +y up.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Far is kept beyond near; equal planes would divide by zero in the projection.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                                                 std::max(aspect, 1e-4f), nearPlane, farPlane);
    // Clip-space x and y gain shift * w, so normalised device coordinates move by the shift.
    projection[2][0] += lensShift.x;
    projection[2][1] += lensShift.y;
    return projection;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewportPixels) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(viewportPixels.x / std::max(viewportPixels.y, 1.0f)) * view;
    // w equals the view depth, so it is 0 in the camera's own plane. Points behind the camera
    // still give a position, with a negative z to tell them by.
    const glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0 ? clip.w : 1.0f);
    return {(ndc * 0.5f + 0.5f) * viewportPixels, view.z};
}

Camera* Camera::FindMain(const Scene& scene) {
    if (GameObject* tagged = scene.FindWithTag("MainCamera"); tagged && tagged->activeInHierarchy())
        if (Camera* camera = tagged->GetComponent<Camera>()) return camera;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (Camera* camera = object->GetComponent<Camera>()) return camera;
    }
    return nullptr;
}

}  // namespace engine
