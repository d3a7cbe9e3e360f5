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

}  // namespace
}  // namespace engine
