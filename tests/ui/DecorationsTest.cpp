/*
 * Checks a light that swings on a timed cycle, a background that shows one picture from a list, an
 * object that shows while another is hidden, and a frame-rate request. Apart from the plain yaw
 * function, these run as components in headless scenes: a builder creates them and hands out
 * pointers, the test steps frames, then reads their state. The pointers belong to the scene and
 * last only until the next load.
 */
#include "ui/Decorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/FrameRate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/Artwork.h"

namespace spinfall {
namespace {

using Decorations = testing::SceneFixture;

TEST_F(Decorations, LightHoldsRampsAndHoldsAgainOverItsCycle) {
    struct Case {
        float tl, yaw;
    };
    // The rise covers 60 degrees between 0.6 s and 5.4 s, which is 12.5 degrees a second, so 1.2 s
    // gives -30 + 0.6 * 12.5 = -22.5.
    for (const Case& c : {Case{0, -30}, Case{0.6f, -30}, Case{1.2f, -22.5f}, Case{3, 0}, Case{5.4f, 30},
                          Case{6, 30}, Case{6.6f, 30}, Case{9, 0}, Case{11.5f, -30}, Case{12, -30}}) {
        SCOPED_TRACE(c.tl);
        EXPECT_NEAR(BackgroundLight::Yaw(c.tl), c.yaw, 1e-4f);
    }
}

TEST_F(Decorations, LightClockWrapsOnceAndTurnsItsObject) {
    BackgroundLight* light = nullptr;
    Load([&](engine::Scene& s) { light = &s.CreateObject("Light").AddComponent<BackgroundLight>(); });
    // A zero-length frame lets the component start and set its rotation while its clock stays at
    // 0, so the times below add up from there.
    StepFrames(1, 0.0f);
    const glm::quat start = light->transform().localRotation();
    // The dot product of two unit quaternions is the cosine of half the angle between them; 1e-5
    // below 1 still allows about half a degree.
    EXPECT_NEAR(glm::dot(start, engine::Euler(50, -30, 0)), 1.0f, 1e-5f);

    StepFrames(11, 0.09f);  // 0.99 s: into the ramp
    StepFrames(119, 0.1f);  // 12.89 s in all: past one cycle, wrapped once
    EXPECT_NEAR(light->clock(), 0.89f, 1e-3f);
    StepFrames(21, 0.1f);  // 2.99 s into the cycle: near the middle of the ramp
    EXPECT_NEAR(
        glm::dot(light->transform().localRotation(), engine::Euler(50, BackgroundLight::Yaw(2.99f), 0)), 1.0f,
        1e-5f);
    // 0.01 s before the zero crossing at 3 s, at 12.5 degrees a second. This pins the number
    // itself, as the check above takes its expected yaw from the same function.
    EXPECT_NEAR(BackgroundLight::Yaw(2.99f), -0.125f, 1e-3f);
}

TEST_F(Decorations, BackgroundPicksFromItsListAndShowsNothingWithoutOne) {
    const auto& pictures = Artwork::BackgroundPictures();
    ASSERT_GE(pictures.size(), 6u);
    for (const engine::UiImage* picture : pictures) EXPECT_FALSE(picture->empty());

    change_mat* one = nullptr;
    change_mat* none = nullptr;
    Load([&](engine::Scene& s) {
        engine::GameObject& a = s.CreateObject("One");
        one = &a.AddComponent<change_mat>();
        one->sp = &a.AddComponent<engine::SpriteRenderer>();
        // With a single entry the pick is known in advance.
        one->animalDescriptions = {pictures[2]};
        engine::GameObject& b = s.CreateObject("None");
        none = &b.AddComponent<change_mat>();
        none->sp = &b.AddComponent<engine::SpriteRenderer>();
        // Set beforehand, so the null expected below shows that the component cleared it.
        none->sp->sprite = pictures[0];
    });
    StepFrames(1);  // both start: each shows a pick
    EXPECT_EQ(one->sp->sprite, pictures[2]);
    EXPECT_EQ(none->sp->sprite, nullptr) << "no pictures: the plain background";
    for (int i = 0; i < 20; ++i) {
        one->Changebg();
        none->Changebg();
        EXPECT_EQ(one->sp->sprite, pictures[2]);
        EXPECT_EQ(none->sp->sprite, nullptr);
    }
}

// Drawing the pictures is most of the first game scene's cost: every later game scene shows the same
// images, neither drawn nor changed again (a changed image would be uploaded again).
TEST_F(Decorations, GameScenesShareTheBackgroundPicturesDrawnOnce) {
    const std::vector<const engine::UiImage*>& pictures = Artwork::BackgroundPictures();
    std::vector<uint64_t> versions;
    // Noted before the test loads a game scene, so a redraw in either load shows as a changed
    // version.
    for (const engine::UiImage* picture : pictures) versions.push_back(picture->version);

    engine::MemorySettings settings;
    engine::Input input;
    input.SetScreenSize({1080, 1920});
    services.Set<engine::Settings>(&settings);
    services.Set<engine::Input>(&input);
    manager.Register(GameSceneSettings::kName,
                     [](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); });
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        manager.LoadSceneNow(GameSceneSettings::kName);
        StepFrames(1);
        const change_mat* background = scene().FindFirst<change_mat>();
        ASSERT_NE(background, nullptr);
        // The elements are pointers, so equal-looking copies would fail.
        EXPECT_EQ(background->animalDescriptions, pictures);
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), background->sp->sprite), pictures.end());
    }
    EXPECT_EQ(&Artwork::BackgroundPictures(), &pictures);
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(pictures[i]->version, versions[i]) << i;
}

TEST_F(Decorations, HiddenObjectFollowsTheOtherWayAndFrameRateIsAskedFor) {
    // Starts at 30, so the 60 expected below has to be written by the component.
    engine::FrameRateTarget target{30};
    services.Set<engine::FrameRateTarget>(&target);
    engine::GameObject* owner = nullptr;
    engine::GameObject* adbtn = nullptr;
    Load([&](engine::Scene& s) {
        adbtn = &s.CreateObject("Button");
        adbtn->SetActive(false);  // whatever it was before, it follows
        owner = &s.CreateObject("Owner");
        // Inactive before the component is added, so the first SetActive(true) in the loop is a
        // real change.
        owner->SetActive(false);
        owner->AddComponent<eneble_false>().adbtn = adbtn;
        s.CreateObject("Rate").AddComponent<framerate>();
    });
    StepFrames(1);
    EXPECT_EQ(target.framesPerSecond, 60);
    for (int round = 0; round < 2; ++round) {
        // No frame runs between the switch and the check: the other object has to follow within
        // SetActive itself.
        owner->SetActive(true);
        EXPECT_FALSE(adbtn->activeSelf());
        owner->SetActive(false);
        EXPECT_TRUE(adbtn->activeSelf());
    }
}

}  // namespace
}  // namespace spinfall
