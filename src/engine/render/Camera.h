#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

// A perspective camera placed by its object's world position and rotation (scale is ignored). It looks
// along its object's +z with +y up, and shows +x on the right of the screen: the world is left-handed as
// seen on screen, so a positive turn about z shows counter-clockwise.
class Camera : public Component {
public:
    float fieldOfView = 60;                            // vertical, degrees
    float nearClipPlane = 0.3f;                        // world units
    float farClipPlane = 1000;                         // world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // the clear colour behind everything
    // Moves the picture on screen without turning the camera (an off-centre lens), in fractions of
    // the half-viewport: (0, 0.1) moves everything up by a twentieth of the viewport's height.
    glm::vec2 lensShift{0.0f};

    // World to camera space: x right, y up, z forward (depth).
    glm::mat4 ViewMatrix() const;
    // Camera space to GL clip space for a viewport of the given width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    // A world point in viewport pixels (origin bottom-left) and its depth along the view axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewportPixels) const;

    // The scene's camera: the shown object tagged "MainCamera" if it has a Camera, else the first Camera
    // on a shown object; nullptr when there is none.
    static Camera* FindMain(const Scene& scene);
};

}  // namespace engine
