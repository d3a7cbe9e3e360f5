/*
 * Renders small scenes through a real GL window and judges them by the pixels read back and the
 * frame statistics. The fixture shares one window and renderer among its tests, and each test
 * fills a fresh scene, draws it and samples or counts colours. Rows run from the bottom of the
 * screen up, in the frame as in WorldToScreenPoint and the UI quads, so positions from all three
 * can be compared directly. Where no window or context can be had, the tests are skipped instead
 * of failed.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

using PixelTest = std::function<bool(const uint8_t*)>;

// Loose enough for shaded red, while white, magenta and yellow fail because green and blue must
// both stay under 70.
bool IsRed(const uint8_t* p) {
    return p[0] > 150 && p[1] < 70 && p[2] < 70;
}
// Leaves a few steps for rounding; it finds places where the black background shows through.
bool IsBlack(const uint8_t* p) {
    return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

// One real window for the whole suite (opening a GL context is the slow part); every test builds its own
// scene with a camera at (0, 0, -10) looking along +z over a black background.
class RendererTest : public ::testing::Test {
protected:
    // A failure here is not reported at once: renderer stays null and error keeps the reason,
    // which SetUp turns into a skip.
    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.title = "RendererTest";
        settings.width = 180;
        settings.height = 320;
        settings.vsync = false;
        window = Window::Open(settings, error);
        if (window) renderer = Renderer::Create(*window, error);
    }
    static void TearDownTestSuite() {
        // The renderer was made from the window, so it goes first, while the window's GL context
        // still exists.
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, so the null camera is not
        // used.
        if (!renderer) GTEST_SKIP() << "no display or GL context: " << error;
        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }

    // A light travelling along the given world direction.
    DirectionalLight& AddLight(const glm::quat& rotation) {
        GameObject& object = scene.CreateObject("Light");
        object.transform().SetRotation(rotation);
        return object.AddComponent<DirectionalLight>();
    }
    // glm::quat takes w first, so the default (1, 0, 0, 0) means no rotation.
    MeshRenderer& AddMesh(MeshKind kind, glm::vec3 position, glm::vec3 scale, Color color,
                          glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject& object = scene.CreateObject("Mesh");
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        object.transform().SetRotation(rotation);
        return object.AddComponent<MeshRenderer>(kind, color);
    }
    // Reads the frame straight after rendering it, so the image and lastFrameStats describe the
    // same frame.
    FrameImage Draw(const UiDrawList* ui = nullptr) {
        renderer->Render(scene, ui);
        return renderer->ReadFrame();
    }
    // Pixels in columns [x0, x1) passing the test, and the mean of their y.
    static int Count(const FrameImage& f, int x0, int x1, const PixelTest& test, float* meanY = nullptr) {
        int count = 0;
        double sumY = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(f.At(x, y))) {
                    ++count;
                    sumY += y;
                }
        // With no matching pixel the mean is 0, which looks like the bottom row; callers must
        // check the count before they use it.
        if (meanY) *meanY = count ? static_cast<float>(sumY / count) : 0;
        return count;
    }

    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;
    // Outlives the suite's set-up so that each skipped test can give the reason.
    static inline std::string error;

    // Time and services stand before the scene built from them, so they are also destroyed after
    // it.
    Time time;
    ServiceRegistry services;
    Scene scene{"RenderTest", time, services};
    // Points at a component in the scene; nothing here deletes it.
    Camera* camera = nullptr;
};

TEST_F(RendererTest, PlusXIsOnTheRightAndALitFaceIsBright) {
    AddLight(glm::quat(1, 0, 0, 0));  // travelling along +z, from behind the camera
    // The box spans x from 2 to 4, wholly right of the camera's axis, so the left half must hold
    // no red.
    AddMesh(MeshKind::kBox, {3, 0, 0}, glm::vec3(2), {1, 0, 0});
    const FrameImage f = Draw();
    // On a high-density display the drawable can be larger than the window size asked for, so
    // positions are taken from the frame.
    ASSERT_EQ(f.width, window->drawableSize().x);
    const int half = f.width / 2;
    EXPECT_GT(Count(f, half, f.width, IsRed), 100);
    EXPECT_EQ(Count(f, 0, half, IsRed), 0);
    // The face toward the camera is lit head-on: a back face drawn by mistake would be only ambient.
    const glm::vec3 centre = camera->WorldToScreenPoint({3, 0, 0}, glm::vec2(f.width, f.height));
    // The view ray to the box centre meets the front face, at z = -1, where x = 3 * 9 / 10 = 2.7.
    // That is within 2 to 4, so this pixel shows the front face and not the side.
    const uint8_t* p = f.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(p[0], 230) << "box centre should be brightly lit red";
    EXPECT_LT(p[1], 60);
}

TEST_F(RendererTest, PositiveTurnAboutZIsCounterClockwise) {
    AddLight(glm::quat(1, 0, 0, 0));
    // The rod's right end goes to about (3.03, 1.75) and its left end to (-3.03, -1.75). A turn
    // the other way would swap the two heights.
    AddMesh(MeshKind::kBox, {0, 0, 0}, {7, 0.4f, 0.4f}, {1, 0, 0}, Euler(0, 0, 30));
    const FrameImage f = Draw();
    float leftY = 0, rightY = 0;
    // Only the outer thirds are measured, as pixels near the middle would pull both means towards
    // the same height.
    ASSERT_GT(Count(f, 0, f.width / 3, IsRed, &leftY), 20);
    ASSERT_GT(Count(f, f.width * 2 / 3, f.width, IsRed, &rightY), 20);
    EXPECT_GT(rightY, leftY + 20) << "the right end must be higher on screen";
}

TEST_F(RendererTest, SphereIsBrighterOnTheSideFacingTheLight) {
    AddLight(Euler(0, 90, 0));  // travelling along +x: the light comes from the left
    AddMesh(MeshKind::kSphere, {0, 0, 0}, glm::vec3(5), Color::White());
    const FrameImage f = Draw();
    const glm::vec2 size(f.width, f.height);
    auto brightness = [&](glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world, size);
        const uint8_t* p = f.At(static_cast<int>(s.x), static_cast<int>(s.y));
        // The sum of three channels runs from 0 to 765; the limits of 150 and 60 below are on that
        // scale.
        return p[0] + p[1] + p[2];
    };
    // The points mirror each other about x = 0. Both are 2.06 from the centre, inside the radius
    // of 2.5, so their pixels are on the ball.
    const int left = brightness({-1.8f, 0, -1}), right = brightness({1.8f, 0, -1});
    EXPECT_GT(left, right + 150);
    EXPECT_GT(right, 60) << "the unlit side still gets ambient light";
}

TEST_F(RendererTest, OneDrawCallPerMeshKindWhateverTheCount) {
    for (int i = 0; i < 60; ++i) {
        AddMesh(MeshKind::kSphere, {i * 0.1f - 3, 1, 0}, glm::vec3(0.3f), Color::White(),
                Euler(i * 7.0f, i * 11.0f, 0));  // turned balls stay round
        AddMesh(MeshKind::kBox, {i * 0.1f - 3, -1, 0}, glm::vec3(0.3f), Color::White());
    }
    // An invisible component and an inactive object are two ways to hide a mesh. Either one drawn
    // by mistake would make a count 61.
    AddMesh(MeshKind::kBox, {0, 0, 0}, glm::vec3(1), Color::White()).visible = false;
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.AddComponent<MeshRenderer>(MeshKind::kSphere);
    hidden.SetActive(false);
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2);
    EXPECT_EQ(renderer->lastFrameStats().spheres, 60);
    EXPECT_EQ(renderer->lastFrameStats().sphereImpostors, 60);
    EXPECT_EQ(renderer->lastFrameStats().boxes, 60);
    // Stretched spheres (the plate behind the maze) cannot be impostors: they are the mesh's kind.
    AddMesh(MeshKind::kSphere, {0, -3, 0}, {2, 2, 0.2f}, Color::White());
    AddMesh(MeshKind::kSphere, {1, -3, 0}, {2, 2, 0.2f}, Color::White());
    Draw();
    // The third call draws both stretched spheres together. They count as spheres, 60 + 2, but not
    // as impostors.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer->lastFrameStats().spheres, 62);
    EXPECT_EQ(renderer->lastFrameStats().sphereImpostors, 60);
}

// Impostors stand in for the sphere mesh: the same outline, shading and depth against other meshes, with
// and without multisampling. Each case is drawn by an impostor renderer and by a mesh renderer of fine
// detail, and the frames must agree.
TEST_F(RendererTest, SphereImpostorsLookLikeTheSphereMesh) {
    struct Case {
        const char* name;
        glm::vec3 centre;
        float diameter;
        bool sunkIntoWall;  // a wall's face cuts the sphere a quarter of its diameter before its centre
        int msaaSamples;
    };
    const Case cases[] = {
        {"centred", {0, 0, 0}, 4, false, 4},
        {"off-axis and near, where perspective widens the outline", {0.15f, 0.6f, -7.5f}, 1, false, 4},
        {"small, as balls are on a phone", {-1, -2, 2}, 0.5f, false, 4},
        {"half sunk into a wall", {0, 0, 0}, 4, true, 4},
        {"without multisampling", {1, 1, 0}, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own scene, so no ball or wall is left over from the case before.
        Scene local{"Impostor", time, services};
        GameObject& cameraObject = local.CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        Camera& view = cameraObject.AddComponent<Camera>();
        view.backgroundColor = Color::Black();
        GameObject& lightObject = local.CreateObject("Light");
        lightObject.transform().SetRotation(Euler(30, 60, 0));
        lightObject.AddComponent<DirectionalLight>();
        GameObject& ball = local.CreateObject("Ball");
        ball.transform().SetPosition(c.centre);
        ball.transform().SetLocalScale(glm::vec3(c.diameter));
        ball.AddComponent<MeshRenderer>(MeshKind::kSphere, Color{1, 0.1f, 0.1f});
        if (c.sunkIntoWall) {
            GameObject& wall = local.CreateObject("Wall");
            // The wall is 100 deep, so its near face lies 50 before its centre, at a quarter of
            // the diameter before the ball's. For a diameter of 4 the face is at z = -1 and the
            // ball reaches -2, so a cap sticks out.
            wall.transform().SetPosition(c.centre + glm::vec3(0, 0, 50 - c.diameter / 4));
            wall.transform().SetLocalScale({100, 100, 100});
            wall.AddComponent<MeshRenderer>(MeshKind::kBox, Color{0, 0.2f, 1});
        }
        FrameImage frames[2];
        // Frame 0 comes from the mesh and frame 1 from the impostor. The two settings differ in
        // nothing else, so a difference in the pixels comes from the way the sphere is drawn.
        for (int impostors = 0; impostors < 2; ++impostors) {
            RendererSettings settings;
            settings.sphereImpostors = impostors == 1;
            settings.sphereSubdivisions = 5;
            settings.msaaSamples = c.msaaSamples;
            std::string createError;
            // This renderer shares the fixture's window and is destroyed at the end of the pass,
            // so its frame is copied out before then.
            const auto drawer = Renderer::Create(*window, createError, settings);
            ASSERT_TRUE(drawer) << createError;
            drawer->Render(local);
            // The scene holds one ball, so the count is 0 or 1. Without this check a setting that
            // had no effect would compare the mesh with itself.
            EXPECT_EQ(drawer->lastFrameStats().sphereImpostors, impostors);
            frames[impostors] = drawer->ReadFrame();
        }
        int meshBall = 0, impostorBall = 0, mismatched = 0;
        double colourError = 0;
        // The bounds start inside out, so the first ball pixel sets all four numbers.
        glm::ivec4 meshBounds(1 << 20, 1 << 20, -1, -1), impostorBounds = meshBounds;  // min x, y; max x, y
        auto grow = [](glm::ivec4& b, int x, int y) {
            b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
        };
        for (int y = 0; y < frames[0].height; ++y)
            for (int x = 0; x < frames[0].width; ++x) {
                const uint8_t *mesh = frames[0].At(x, y), *impostor = frames[1].At(x, y);
                // The ball has more red than blue, the wall more blue than red and the background
                // neither, so a lead of 20 marks the ball even where it is dim.
                const bool inMesh = mesh[0] > mesh[2] + 20, inImpostor = impostor[0] > impostor[2] + 20;
                if (inMesh) grow(meshBounds, x, y);
                if (inImpostor) grow(impostorBounds, x, y);
                meshBall += inMesh;
                impostorBall += inImpostor;
                mismatched += inMesh != inImpostor;
                // Colours are compared only where both frames show the ball; differences at the
                // outline are already counted as mismatches.
                if (inMesh && inImpostor)
                    for (int k = 0; k < 3; ++k) colourError += std::abs(mesh[k] - impostor[k]);
            }
        // A ball that is not seen would leave the bounds at their starting values and a zero count
        // to divide by below.
        ASSERT_GT(meshBall, 20);
        if (c.sunkIntoWall) {
            // The cap in front of the wall has sqrt(1 - 0.5^2) of the radius: 3/4 of the outline's area.
            const glm::vec2 size(frames[0].width, frames[0].height);
            // The radius is measured at the depth of the wall's face, because that is where the
            // visible cap has its rim. The points leave out c.centre, so a sunken case must have
            // its ball at the origin.
            const float radiusPixels = view.WorldToScreenPoint({c.diameter / 2, 0, -c.diameter / 4}, size).x -
                                       view.WorldToScreenPoint({0, 0, -c.diameter / 4}, size).x;
            EXPECT_NEAR(impostorBall, 0.75f * 3.14159f * radiusPixels * radiusPixels, 0.1f * impostorBall);
        }
        // Pixels on the outline may differ where the mesh's facets cut inside the true circle: at most
        // half of the outline's length.
        const float outlinePixels = std::sqrt(3.14159f * static_cast<float>(meshBall)) + 4;
        EXPECT_LT(mismatched, outlinePixels) << meshBall << " mesh pixels, " << impostorBall << " impostor";
        // The outline reaches as far as the mesh's: the quad is not too small anywhere.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(impostorBounds[k], meshBounds[k], 1) << "bound " << k;
        EXPECT_LT(colourError / (3.0 * std::min(meshBall, impostorBall)), 6) << "mean error per channel";
    }
}

TEST_F(RendererTest, UiQuadsDrawOverTheSceneAtBottomLeftPixels) {
    AddLight(glm::quat(1, 0, 0, 0));
    AddMesh(MeshKind::kBox, {0, 0, 10}, {60, 60, 1}, {1, 0, 0});  // fills the screen
    // A 1 x 2 image, rows top-down: it must show upright in its quad.
    UiImage image;
    image.width = 1;
    image.height = 2;
    image.rgba = {0, 0, 255, 255, 0, 255, 0, 255};  // top row blue, bottom row green
    UiDrawList ui;
    // The quad holds a pointer to the image, so the image must live until the frame is drawn.
    ui.quads.push_back({{10, 20}, {40, 60}, Color::White(), &image});
    ui.quads.push_back({{100, 100}, {120, 120}, {1, 1, 1, 1}});
    // Listed after the white quad so that it is drawn over it; in the other order the pixel at
    // (110, 110) would be plain white.
    ui.quads.push_back({{105, 105}, {115, 115}, {0, 0, 0, 0.5f}});  // half-transparent black over white
    const FrameImage f = Draw(&ui);
    EXPECT_TRUE(IsRed(f.At(70, 40))) << "outside the quads the scene shows";
    // Both samples lie four pixels inside an end of the quad, far from the seam between the two
    // image rows.
    const uint8_t* top = f.At(25, 56);
    const uint8_t* bottom = f.At(25, 24);
    EXPECT_GT(top[2], 200) << "top of the quad shows the image's first row";
    EXPECT_GT(bottom[1], 200) << "bottom of the quad shows the image's last row";
    EXPECT_TRUE(IsRed(f.At(25, 15))) << "below the quad";
    EXPECT_EQ(f.At(102, 102)[1], 255);
    // White under black at alpha 0.5 gives 255 * 0.5 = 127.5; the tolerance covers rounding.
    EXPECT_NEAR(f.At(110, 110)[1], 128, 3) << "straight alpha blends half way";
}

TEST_F(RendererTest, ImageTexturesFollowTheirVersionAndAreFreedWhenUnused) {
    UiImage image;
    image.width = image.height = 1;
    image.rgba = {255, 0, 0, 255};
    UiDrawList ui;
    ui.quads.push_back({{0, 0}, {50, 50}, Color::White(), &image});
    EXPECT_TRUE(IsRed(Draw(&ui).At(25, 25)));
    image.rgba = {0, 0, 255, 255};
    // The image keeps its address and size, so the renderer learns of the new pixels through this
    // call.
    image.MarkChanged();
    EXPECT_GT(Draw(&ui).At(25, 25)[2], 250) << "new pixels are uploaded again";
    // At least one, not exactly one: the shared renderer may still keep textures from earlier
    // tests.
    EXPECT_GE(renderer->lastFrameStats().imageTextures, 1);
    // Runs one frame more than the number kept, so a texture last used in the draw above has
    // expired by the end.
    for (int frame = 0; frame <= RendererSettings().imageKeepFrames; ++frame)
        renderer->Render(scene, nullptr);
    EXPECT_EQ(renderer->lastFrameStats().imageTextures, 0);
}

TEST_F(RendererTest, SpriteCoversTheScreenBehindTheMeshes) {
    // 4 x 4, left half red, right half blue: wider than the portrait screen, so cropped at the sides.
    UiImage picture;
    picture.width = picture.height = 4;
    // The casts are needed because a braced list does not allow narrowing from int to uint8_t.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.rgba.insert(picture.rgba.end(),
                                {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
    GameObject& background = scene.CreateObject("Background");
    background.AddComponent<SpriteRenderer>().sprite = &picture;
    AddLight(glm::quat(1, 0, 0, 0));
    AddMesh(MeshKind::kBox, {0, 0, 0}, glm::vec3(1), {0, 1, 0});
    const FrameImage f = Draw();
    // Opposite corners are the places that a picture too small or off centre would fail to reach.
    EXPECT_TRUE(IsRed(f.At(2, 2)));
    EXPECT_GT(f.At(f.width - 3, f.height - 3)[2], 200);
    EXPECT_GT(f.At(f.width / 2, f.height / 2)[1], 200) << "the box is drawn over the background";
    EXPECT_EQ(Count(f, 0, f.width, IsBlack), 0) << "the picture covers every pixel";
}

TEST_F(RendererTest, ScreenshotIsAnUprightPngOfTheDrawableSize) {
    const float h = static_cast<float>(window->drawableSize().y);
    UiDrawList ui;
    ui.quads.push_back({{0, h - 20}, {20, h}, {0, 1, 0, 1}});  // top-left corner
    // The screenshot takes the frame rendered last, so this must come before WriteScreenshot.
    renderer->Render(scene, &ui);
    const std::string path = (std::filesystem::temp_directory_path() / "spinfall_render_test.png").string();
    ASSERT_TRUE(WriteScreenshot(*renderer, path));
    std::string loadError;
    const std::optional<UiImage> png = LoadImageFile(path, loadError);
    // Removed before the checks on the content, so a failed one leaves no file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(png) << loadError;
    EXPECT_EQ(png->width, window->drawableSize().x);
    EXPECT_EQ(png->height, window->drawableSize().y);
    EXPECT_EQ(png->rgba[1], 255) << "the first row of the file is the top of the screen";
    // The last four bytes are the bottom-right pixel and + 1 is its green, which the black
    // background leaves at 0. An upside-down or mirrored file would not pass both checks.
    EXPECT_EQ(png->rgba[png->rgba.size() - 4 + 1], 0);
    EXPECT_FALSE(WriteScreenshot(*renderer, "/nonexistent-dir/shot.png"));
}

// The phone path: the same shaders compiled as GLSL ES 3.00 in an ES 3.0 context.
TEST(RendererEsTest, DrawsTheSameWithAnEsContext) {
    // Opens its own window, since the fixture's does not ask for ES.
    WindowSettings settings;
    settings.width = 90;
    settings.height = 160;
    settings.preferGles = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) GTEST_SKIP() << "no display or GL context: " << error;
    // preferGles is only a wish: the window may open with desktop GL, which would repeat the other
    // tests and prove nothing about ES.
    if (!window->isGles()) GTEST_SKIP() << "no ES context here: " << window->glDescription();
    std::unique_ptr<Renderer> renderer = Renderer::Create(*window, error);
    // An ES context exists by now, so a renderer that cannot be built is a failure and not a
    // reason to skip.
    ASSERT_TRUE(renderer) << error;
    Time time;
    ServiceRegistry services;
    Scene scene{"Es", time, services};
    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::Black();
    GameObject& box = scene.CreateObject("Box");
    box.transform().SetPosition({3, 0, 0});
    box.transform().SetLocalScale(glm::vec3(2));
    box.AddComponent<MeshRenderer>(MeshKind::kBox, Color{1, 0, 0});
    renderer->Render(scene);
    const FrameImage f = renderer->ReadFrame();
    int right = 0, left = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (IsRed(f.At(x, y))) ++(x < f.width / 2 ? left : right);
    // This window has a quarter of the fixture's pixels, hence 20 where the box test there asks
    // for 100.
    EXPECT_GT(right, 20);
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace engine
