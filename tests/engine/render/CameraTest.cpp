/*
 * Checks which camera is picked as the main one and how lens shift moves projected points. No
 * window is needed, because WorldToScreenPoint takes the viewport size as an argument. FindMain is
 * asked again after each change to the scene, so its answer must follow the current tags and
 * active states.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

TEST(CameraTest, FindMainPrefersTheShownTaggedCamera) {
    Time time;
    ServiceRegistry services;
    Scene scene("Cameras", time, services);
    EXPECT_EQ(Camera::FindMain(scene), nullptr);

    // Created before the tagged camera, so picking by creation order alone would return this one.
    Camera& first = scene.CreateObject("First").AddComponent<Camera>();
    GameObject& taggedObject = scene.CreateObject("Main");
    taggedObject.SetTag("MainCamera");
    Camera& tagged = taggedObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::FindMain(scene), &tagged);

    taggedObject.SetActive(false);
    EXPECT_EQ(Camera::FindMain(scene), &first) << "a hidden main camera gives way to a shown one";
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::FindMain(scene), nullptr);
}

TEST(CameraTest, LensShiftMovesThePictureWithoutTurningTheCamera) {
    Time time;
    ServiceRegistry services;
    Scene scene("Lens", time, services);
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    const glm::vec2 viewport{1000, 2000};
    const glm::vec3 ahead{0, 0, 50}, aside{10, -20, 80};
    const glm::vec3 before = camera.WorldToScreenPoint(aside, viewport);
    EXPECT_NEAR(camera.WorldToScreenPoint(ahead, viewport).y, 1000, 1e-2f);

    // The shift counts in half viewports: 0.1 * 1000 / 2 = 50 pixels right, 0.25 * 2000 / 2 = 250
    // up.
    camera.lensShift = {0.1f, 0.25f};  // a twentieth of the width right, an eighth of the height up
    EXPECT_NEAR(camera.WorldToScreenPoint(ahead, viewport).x, 550, 1e-2f);
    EXPECT_NEAR(camera.WorldToScreenPoint(ahead, viewport).y, 1250, 1e-2f);
    const glm::vec3 after = camera.WorldToScreenPoint(aside, viewport);
    EXPECT_NEAR(after.x - before.x, 50, 1e-2f) << "every point moves alike, at any depth";
    EXPECT_NEAR(after.y - before.y, 250, 1e-2f);
    EXPECT_NEAR(after.z, before.z, 1e-4f);
}

}  // namespace
}  // namespace engine
