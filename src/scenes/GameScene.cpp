#include "scenes/GameScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ServicesOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "input/Autoplay.h"
#include "input/TouchListener.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/MazePart.h"
#include "pool/FinishAnimationMgr.h"
#include "pool/FinishAnimationPart.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementDisplayMgr.h"
#include "pool/ScoreIncrementOutput.h"
#include "ui/Buttons.h"
#include "ui/UIMgr.h"

namespace spinfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using glm::vec2;
using glm::vec3;

// An image that lives as long as the scene (textures must outlive the frames that draw them).
class OwnedImage : public engine::Component {
public:
    engine::UiImage image;
};

// Keeps a given half-width of the maze plane in view on any screen shape by setting the camera's
// vertical field of view from the screen's aspect.
class CameraFit : public engine::Component {
public:
    float halfWidth = 20;  // world units
    float distance = 60;   // from the camera to the maze plane

protected:
    void Awake() override { _camera = gameObject().GetComponent<engine::Camera>(); }
    void Update() override {
        const auto* input = scene().Service<engine::Input>();
        if (!_camera || !input || input->screenWidth() <= 0 || input->screenHeight() <= 0) return;
        const float aspect =
            static_cast<float>(input->screenWidth()) / static_cast<float>(input->screenHeight());
        const float tanHalfVertical = halfWidth / distance / aspect;
        _camera->fieldOfView = 2.0f * std::atan(tanHalfVertical) * engine::kRad2Deg;
    }

private:
    engine::Camera* _camera = nullptr;
};

// A vertical gradient, top to bottom, as a tall thin texture that the sprite stretches over the screen.
const engine::UiImage& MakeGradient(Scene& scene, Color top, Color bottom) {
    auto& owned = scene.CreateObject("BackgroundImage").AddComponent<OwnedImage>();
    engine::UiImage& image = owned.image;
    image.width = 2;
    image.height = 256;
    image.rgba.resize(static_cast<size_t>(image.width * image.height * 4));
    for (int y = 0; y < image.height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(image.height - 1);  // rows top-down
        const float c[4] = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                            top.b + (bottom.b - top.b) * t, 1.0f};
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < 4; ++k)
                image.rgba[static_cast<size_t>((y * image.width + x) * 4 + k)] =
                    static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
    }
    image.version = 1;
    return image;
}

// --- UI helpers: every element is an object with a RectTransform under a parent element ---

engine::RectTransform& Element(Scene& scene, const std::string& name, GameObject& parent, vec2 anchor,
                               vec2 position, vec2 size) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(Scene& scene, const std::string& name, GameObject& parent, vec2 anchor, vec2 position,
                    float fontSize, Color color, const std::string& text = "") {
    auto& rect = Element(scene, name, parent, anchor, position, {1000.0f, fontSize * 1.5f});
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::Image& Panel(Scene& scene, const std::string& name, GameObject& parent, vec2 anchor, vec2 position,
                     vec2 size, Color color, float cornerRadius) {
    auto& rect = Element(scene, name, parent, anchor, position, size);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// --- pooled pieces ---

Pool& MakePool(Scene& scene, const std::string& name, engine::Transform* parent, int32_t size,
               Pool::Factory factory) {
    auto& pool = scene.CreateObject(name, parent).AddComponent<Pool>();
    pool.size = size;
    pool.poolPart = std::move(factory);
    return pool;
}

IPoolable& MakeWallPiece(GameObject& pool) {
    GameObject& piece = pool.scene().CreateObject("Wall", &pool.transform());
    piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::kBox);
    piece.AddComponent<engine::BoxCollider>();
    return piece.AddComponent<MazePart>();
}

IPoolable& MakeBall(GameObject& pool) {
    GameObject& ball = pool.scene().CreateObject("Ball", &pool.transform());
    ball.AddComponent<engine::MeshRenderer>(engine::MeshKind::kSphere);
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::SpringJoint>();
    return ball.AddComponent<Ball>();
}

IPoolable& MakePopup(GameObject& pool) {
    Scene& scene = pool.scene();
    auto& rect = Element(scene, "Popup", pool, {0.5f, 1.0f}, {0.0f, -1150.0f}, {400.0f, 90.0f});
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.fontSize = 64;
    label.outlineWidth = 4;
    label.outlineColor = {0.15f, 0.18f, 0.45f, 0.9f};
    return rect.gameObject().AddComponent<ScoreIncrementOutput>();
}

IPoolable& MakeConfetti(GameObject& pool) {
    Scene& scene = pool.scene();
    auto& rect = Element(scene, "Confetti", pool, {0.5f, 0.5f}, {-800.0f, -800.0f}, {26.0f, 44.0f});
    rect.gameObject().AddComponent<engine::Image>().cornerRadius = 6;
    return rect.gameObject().AddComponent<FinishAnimationPart>();
}

// --- the world ---

void BuildWorld(Scene& scene, const GameSceneSettings& s) {
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetLocalPosition({0.0f, 5.0f, -60.0f});
    camera.AddComponent<engine::Camera>();
    auto& fit = camera.AddComponent<CameraFit>();
    fit.halfWidth = s.visibleHalfWidth;
    fit.distance = 60.0f - s.keeperDepth;  // the walls' front faces are nearer than the maze plane

    GameObject& light = scene.CreateObject("Light");
    // From above, a little to the left and in front, so the walls' tops and the balls' upper left
    // catch the light.
    light.transform().SetLocalEulerAngles({40.0f, 25.0f, 0.0f});
    auto& sun = light.AddComponent<engine::DirectionalLight>();
    sun.intensity = 0.75f;
    sun.ambientColor = {0.50f, 0.50f, 0.56f, 1.0f};

    GameObject& background = scene.CreateObject("Background");
    background.AddComponent<engine::SpriteRenderer>().sprite =
        &MakeGradient(scene, s.backgroundTop, s.backgroundBottom);
}

// One maze at height -36 i with its walls, keepers and ball container.
Maze& BuildMaze(Scene& scene, const GameSceneSettings& s, int i) {
    GameObject& object = scene.CreateObject("Maze " + std::to_string(i));
    object.transform().SetLocalPosition({0.0f, static_cast<float>(-GameMgr::kMazeSpacing * i), 0.0f});
    object.AddComponent<engine::KinematicCompound>();
    auto& maze = object.AddComponent<Maze>();

    maze.mazeParts = &MakePool(scene, "Walls", &object.transform(), s.wallPoolSize, MakeWallPiece);
    maze.balls = &scene.CreateObject("Balls", &object.transform());
    // The keepers close the maze toward the camera and behind it; the player looks through them.
    auto keeper = [&](const char* name, float z) {
        GameObject& k = scene.CreateObject(name, &object.transform());
        k.transform().SetLocalPosition({0.0f, 0.0f, z});
        k.transform().SetLocalScale({s.keeperSize, s.keeperSize, s.keeperThickness});
        k.AddComponent<engine::BoxCollider>();
        return &k;
    };
    maze.frontKeeper = keeper("Front Keeper", -s.keeperDepth);
    maze.backKeeper = keeper("Back Keeper", s.keeperDepth);
    return maze;
}

// --- the UI ---

struct Screens {
    GameObject* start = nullptr;
    GameObject* game = nullptr;
    GameObject* finish = nullptr;
};

}  // namespace

engine::PhysicsSettings GameSceneSettings::DefaultPhysics() {
    engine::PhysicsSettings physics;
    // Each ball is tied to the next by a spring. Stiff, it carries a ball's weight and balls hang on
    // each other in chains that never leave; this soft rope with some slack keeps the crowd together
    // only loosely, so the balls pour like a crowd.
    physics.springStiffness = 1.0f;
    physics.springDamping = 0.05f;
    physics.springSlack = 1.0f;
    physics.springTensionOnly = true;
    return physics;
}

void BuildGameScene(Scene& scene, const GameSceneSettings& s) {
    scene.System<engine::PhysicsWorld>().SetSettings(s.physics);
    BuildWorld(scene, s);

    // Level flow and its managers.
    GameObject& system = scene.CreateObject("GameSystem");
    system.SetTag("GameSystem");
    auto& gameSystem = system.AddComponent<GameSystem>();
    auto& gameMgr = system.AddComponent<GameMgr>();
    auto& levelMgr = system.AddComponent<LevelMgr>();
    levelMgr.levelOverride = s.levelOverride;
    auto& uiMgr = system.AddComponent<UIMgr>();
    gameSystem.gameMgr = &gameMgr;
    gameSystem.uiMgr = &uiMgr;
    gameMgr.levelMgr = &levelMgr;
    gameMgr.uiMgr = &uiMgr;

    Pool& ballsPool = MakePool(scene, "BallsPool", nullptr, s.ballPoolSize, MakeBall);
    gameMgr.ballsPool = &ballsPool;

    // The marker behind the maze in play: a soft disc that frames it against the background.
    GameObject& marker = scene.CreateObject("Keeper");
    GameObject& disc = scene.CreateObject("Keeper Disc", &marker.transform());
    disc.transform().SetLocalPosition({0.0f, 0.0f, s.keeperDepth + 1.5f});
    disc.transform().SetLocalScale({2 * s.markerRadius, 2 * s.markerRadius, 0.4f});
    disc.AddComponent<engine::MeshRenderer>(engine::MeshKind::kSphere, s.markerColor);
    gameMgr.keeper = &marker;

    // UI.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    const Color text = s.textColor;
    const Color white = Color::White();

    levelMgr.levelOutput = &Label(scene, "Level", canvasObject, {0.5f, 1.0f}, {0.0f, -110.0f}, 60, text);
    Screens screens;
    {
        auto& rect = Element(scene, "Start Menu", canvasObject, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        rect.SetAnchors({0, 0}, {1, 1});
        rect.sizeDelta = {0, 0};
        screens.start = &rect.gameObject();
        levelMgr.startMenuScoreOutput =
            &Label(scene, "Score", *screens.start, {0.5f, 1.0f}, {0, -210}, 110, text);
        GameObject& pill =
            Panel(scene, "Hint", *screens.start, {0.5f, 0.0f}, {0, 260}, {940, 110}, {1, 1, 1, 0.85f}, 55)
                .gameObject();
        Label(scene, "Text", pill, {0.5f, 0.5f}, {0, 0}, 50, text, "Circle your finger to turn the maze");
    }
    {
        auto& rect = Element(scene, "Game Menu", canvasObject, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        rect.SetAnchors({0, 0}, {1, 1});
        rect.sizeDelta = {0, 0};
        screens.game = &rect.gameObject();
        levelMgr.gameMenuScoreOutput =
            &Label(scene, "Score", *screens.game, {0.5f, 1.0f}, {0, -210}, 110, text);
    }
    {
        auto& rect = Element(scene, "Finish Menu", canvasObject, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        rect.SetAnchors({0, 0}, {1, 1});
        rect.sizeDelta = {0, 0};
        screens.finish = &rect.gameObject();
        GameObject& card =
            Panel(scene, "Card", *screens.finish, {0.5f, 0.5f}, {0, 80}, {860, 760}, {1, 1, 1, 0.92f}, 48)
                .gameObject();
        card.GetComponent<engine::RectTransform>()->raycastTarget = true;
        Label(scene, "Header", card, {0.5f, 1.0f}, {0, -110}, 84, text, "Level complete!");
        levelMgr.finishMenuScoreOutput = &Label(scene, "Score", card, {0.5f, 1.0f}, {0, -270}, 130, text);
        levelMgr.finishMenuBestScoreOutput = &Label(scene, "Best", card, {0.5f, 1.0f}, {0, -400}, 56, text);
        engine::Text& more = Label(scene, "More Balls", card, {0.5f, 0.0f}, {0, 150}, 200,
                                   {1.0f, 0.55f, 0.1f, 1.0f}, "More balls!");
        more.fontSize = 72;
        more.outlineWidth = 3;
        gameMgr.additionalBallsOutput = &more;

        engine::Image& buttonImage = Panel(scene, "Continue", *screens.finish, {0.5f, 0.5f}, {0, -460},
                                           {600, 170}, {0.20f, 0.78f, 0.42f, 1.0f}, 85);
        GameObject& button = buttonImage.gameObject();
        button.AddComponent<engine::Button>().targetGraphic = &buttonImage;
        button.AddComponent<FinishButton>();
        Label(scene, "Label", button, {0.5f, 0.5f}, {0, 0}, 70, white, "Next level");
        gameMgr.continueButton = &button;
    }
    uiMgr.startMenu = screens.start;
    uiMgr.gameMenu = screens.game;
    uiMgr.finishMenu = screens.finish;

    // The perfect banner rises from 600 below the top of the screen.
    {
        auto& rect = Element(scene, "Perfect", canvasObject, {0.5f, 1.0f}, {0, -600}, {900, 300});
        uiMgr.perfectContainer = &rect.gameObject();
        uiMgr.perfectHeader =
            &Label(scene, "Header", rect.gameObject(), {0.5f, 0.5f}, {0, 50}, 110, white, "PERFECT!");
        uiMgr.perfectHeader->outlineWidth = 6;
        uiMgr.perfectHeader->outlineColor = {0.95f, 0.45f, 0.05f, 1.0f};
        uiMgr.perfectAddScoreOutput =
            &Label(scene, "Bonus", rect.gameObject(), {0.5f, 0.5f}, {0, -70}, 80, white);
        uiMgr.perfectAddScoreOutput->outlineWidth = 5;
        uiMgr.perfectAddScoreOutput->outlineColor = {0.95f, 0.45f, 0.05f, 1.0f};
        rect.gameObject().SetActive(false);
    }

    // Score popups rise from the middle of the screen; the celebration bursts from the bottom corners.
    auto& popups = system.AddComponent<ScoreIncrementDisplayMgr>();
    {
        auto& rect = Element(scene, "Popups", canvasObject, {0.5f, 1.0f}, {0, 0}, {0, 0});
        popups.scoreIncrementPool = &rect.gameObject().AddComponent<Pool>();
        popups.scoreIncrementPool->size = s.popupPoolSize;
        popups.scoreIncrementPool->poolPart = MakePopup;
    }
    gameMgr.scoreIncrementDisplayMgr = &popups;
    auto& celebration = system.AddComponent<FinishAnimationMgr>();
    {
        auto& rect = Element(scene, "Celebration", canvasObject, {0.5f, 0.5f}, {0, 0}, {0, 0});
        celebration.finishAnimationParts = &rect.gameObject().AddComponent<Pool>();
        celebration.finishAnimationParts->size = s.celebrationPoolSize;
        celebration.finishAnimationParts->poolPart = MakeConfetti;
    }
    gameMgr.finishAnimationMgr = &celebration;

    // The mazes.
    for (int i = 0; i < GameMgr::kMazeCount; ++i) {
        Maze& maze = BuildMaze(scene, s, i);
        maze.ballsPool = &ballsPool;
        maze.levelMgr = &levelMgr;
        maze.scoreIncrementDisplayMgr = &popups;
        gameMgr.mazes[static_cast<size_t>(i)] = &maze;
    }

    auto& touch = scene.CreateObject("TouchListener").AddComponent<TouchListener>();
    touch.gameSystem = &gameSystem;
    touch.uiMgr = &uiMgr;
    touch.raycaster = canvasObject.GetComponent<engine::Canvas>();

    // The local advert and leaderboard screens, over everything.
    scene.CreateObject("Services Overlay").AddComponent<engine::ServicesOverlay>();

    if (s.autoplay) {
        auto& autoplay = scene.CreateObject("Autoplay").AddComponent<Autoplay>();
        autoplay.gameSystem = &gameSystem;
        autoplay.gameMgr = &gameMgr;
    }
    if (s.onBuilt) s.onBuilt(scene);
}

}  // namespace spinfall
