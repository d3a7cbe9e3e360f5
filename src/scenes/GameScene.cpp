#include "scenes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/platform/Web.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ServicesOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DigitPad.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "input/TouchIcon.h"
#include "input/TouchListener.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/MazePart.h"
#include "planner/Autoplay.h"
#include "planner/HintPlanner.h"
#include "pool/FinishAnimationMgr.h"
#include "pool/FinishAnimationPart.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementDisplayMgr.h"
#include "pool/ScoreIncrementOutput.h"
#include "scenes/SceneUi.h"
#include "ui/Artwork.h"
#include "ui/BestScoreLabel.h"
#include "ui/Buttons.h"
#include "ui/Decorations.h"
#include "ui/HintArrow.h"
#include "ui/HintButton.h"
#include "ui/UIMgr.h"

namespace spinfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using glm::vec2;
using glm::vec3;
using sceneui::Element;
using sceneui::Label;
using sceneui::Panel;

// Frames the maze in play: the plate behind it grows to hold the widest maze of the level, and the
// camera's field of view and lens shift put that plate between the header and the bottom strip
// (advert banner and hint), as large as the window's width allows, on any window shape.
class CameraFit : public engine::Component {
public:
    // Set with the scene.
    GameMgr* gameMgr = nullptr;
    GameObject* plate = nullptr;   // a disc of diameter 1 scaled to the plate's size
    float plateDepth = 64.5f;      // from the camera to the plate
    float frontDepth = 57.5f;      // from the camera to the walls' front faces
    float cameraHeight = 5.0f;     // the camera sits this far above the maze centre
    float minPlateRadius = 12.0f;  // world units
    float plateMargin = 1.5f;      // world units of plate around the maze's outermost wall
    float headerUnits = 310.0f;    // canvas units kept free at the top, the bottom and each side
    float footerUnits = 300.0f;
    float sideUnits = 30.0f;

    // The plate's radius for the mazes of the present level.
    float plateRadius() const { return _plateRadius; }

protected:
    void Awake() override { _camera = gameObject().GetComponent<engine::Camera>(); }
    void Update() override {
        UpdatePlate();
        const auto* input = scene().Service<engine::Input>();
        if (!_camera || !input || input->screenWidth() <= 0 || input->screenHeight() <= 0) return;
        const float w = static_cast<float>(input->screenWidth());
        const float h = static_cast<float>(input->screenHeight());
        const float unit = std::min(w / engine::Canvas::kReferenceResolution.x,
                                    h / engine::Canvas::kReferenceResolution.y);  // pixels per canvas unit
        // The free band in normalised device coordinates, and the plate in tangent units.
        const float top = 1 - 2 * headerUnits * unit / h;
        const float bottom = -1 + 2 * footerUnits * unit / h;
        const float side = std::max(1 - 2 * sideUnits * unit / w, 0.1f);
        const float radius = _plateRadius / plateDepth;
        const float centre = -cameraHeight / plateDepth;
        const float tanHalfVertical =
            std::max(2 * radius / std::max(top - bottom, 0.1f), radius * h / (w * side));
        _camera->fieldOfView = 2.0f * std::atan(tanHalfVertical) * engine::kRad2Deg;
        _camera->lensShift = {0.0f, (top + bottom) * 0.5f - centre / tanHalfVertical};
    }

private:
    // The largest distance of a wall corner from its maze's centre, over the level's mazes.
    float MazeRadius() const {
        float radius = 0;
        for (const Maze* maze : gameMgr->mazes) {
            if (!maze || !maze->mazeParts) continue;
            for (const IPoolable* part : maze->mazeParts->used) {
                const engine::Transform& t = part->transform();
                const glm::vec3 half = t.localScale() * 0.5f;
                const glm::quat q = t.localRotation();
                for (const float sx : {-1.0f, 1.0f})
                    for (const float sy : {-1.0f, 1.0f}) {
                        const glm::vec3 corner =
                            t.localPosition() + q * glm::vec3(sx * half.x, sy * half.y, 0.0f);
                        radius = std::max(radius, glm::length(glm::vec2(corner)));
                    }
            }
        }
        return radius;
    }
    void UpdatePlate() {
        if (!gameMgr || !plate) return;
        // The plate lies behind the walls, so it must be larger by the ratio of their depths to
        // frame them as seen from the camera.
        const float radius = std::max(minPlateRadius, MazeRadius() * plateDepth / frontDepth + plateMargin);
        if (radius == _plateRadius) return;
        _plateRadius = radius;
        const glm::vec3 scale = plate->transform().localScale();
        plate->transform().SetLocalScale({2 * radius, 2 * radius, scale.z});
    }

    engine::Camera* _camera = nullptr;
    float _plateRadius = 19.5f;
};

// Draws only the mazes a player should see: the maze in play and, while the level flow slides down
// to it, the next one. The mazes that wait their turn lie edge-on below the maze in play, and the
// wide view that a large maze needs on a tall screen would show them under it; a finished maze,
// tipped away, would stay over the header.
class MazeVisibility : public engine::Component {
public:
    GameMgr* gameMgr = nullptr;  // set with the scene

protected:
    // Every frame, as pieces change hands between mazes when a level is set up (a few thousand
    // flags at most).
    void Update() override {
        const int32_t c = gameMgr->curMaze();
        const bool sliding = gameMgr->isInTransition();
        for (int i = 0; i < GameMgr::kMazeCount; ++i) {
            const Maze* maze = gameMgr->mazes[static_cast<size_t>(i)];
            if (!maze) continue;
            const bool shown = i == c || (sliding && i == c + 1);
            for (IPoolable* part : maze->mazeParts->used)
                if (auto* mesh = part->gameObject().GetComponent<engine::MeshRenderer>())
                    mesh->visible = shown;
        }
    }
};

// Layout of the screens, in canvas units. The canvas is at least 1080 wide and 1920 tall (see
// engine::Canvas); the header hangs from the top edge, the hint stands on the advert banner at the
// bottom edge, and the maze is framed between them (CameraFit).
constexpr float kHeaderUnits = 310;  // "Level", the score and the best score
constexpr float kBannerUnits = 150;  // the advert banner strip (ServicesOverlaySettings::bannerHeight)
constexpr float kFooterUnits = 300;  // the banner and the hint pill above it
const Color kBlue{0.25f, 0.45f, 0.95f, 1.0f};
const Color kGreen{0.20f, 0.74f, 0.42f, 1.0f};
const Color kSoftBlue{0.90f, 0.92f, 1.0f, 1.0f};
const Color kError{0.86f, 0.20f, 0.22f, 1.0f};
const Color kDim{0.04f, 0.06f, 0.16f, 0.55f};  // behind a dialog
// Dialogs stand in the middle of the band between the header and the advert banner, clear of both.
constexpr float kDialogRaise = (kBannerUnits - kHeaderUnits) * 0.5f;

// --- UI helpers: every element is an object with a RectTransform under a parent element ---

// An element that covers its whole parent.
engine::RectTransform& Stretch(Scene& scene, const std::string& name, GameObject& parent) {
    auto& rect = Element(scene, name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect.SetAnchors({0, 0}, {1, 1});
    return rect;
}

// A rounded button with a white label; the caller adds the game's button component.
GameObject& PillButton(Scene& scene, const std::string& name, GameObject& parent, vec2 anchor, vec2 position,
                       vec2 size, Color color, const std::string& text, float fontSize = 60) {
    engine::Image& image = Panel(scene, name, parent, anchor, position, size, color, size.y * 0.5f);
    GameObject& button = image.gameObject();
    button.AddComponent<engine::Button>().targetGraphic = &image;
    Label(scene, "Label", button, {0.5f, 0.5f}, {0, 0}, fontSize, Color::White(), text);
    return button;
}

// A round button that shows a white icon.
GameObject& IconButton(Scene& scene, const std::string& name, GameObject& parent, vec2 anchor, vec2 position,
                       float diameter, Color color, const engine::UiImage& icon,
                       Color iconColor = Color::White()) {
    engine::Image& image =
        Panel(scene, name, parent, anchor, position, {diameter, diameter}, color, diameter * 0.5f);
    GameObject& button = image.gameObject();
    button.AddComponent<engine::Button>().targetGraphic = &image;
    auto& glyph = Element(scene, "Icon", button, {0.5f, 0.5f}, {0, 0}, vec2(diameter * 0.62f))
                      .gameObject()
                      .AddComponent<engine::Image>();
    glyph.texture = &icon;
    glyph.color = iconColor;
    glyph.preserveAspect = true;
    return button;
}

// Names a button for scripted taps and tests ("resume"), and returns it.
GameObject& Tappable(GameObject& button, const char* id) {
    button.GetComponent<engine::Button>()->id = id;
    return button;
}

// A full-screen dimmed layer that swallows every touch (the dialog's root), with a white card on it.
struct Modal {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
};
Modal ModalCard(Scene& scene, const std::string& name, GameObject& canvas, vec2 size, float raise) {
    auto& dim = Stretch(scene, name, canvas);
    dim.raycastTarget = true;
    dim.gameObject().AddComponent<engine::Image>().color = kDim;
    GameObject& card =
        Panel(scene, "Card", dim.gameObject(), {0.5f, 0.5f}, {0, raise}, size, Color::White(), 56)
            .gameObject();
    card.GetComponent<engine::RectTransform>()->raycastTarget = true;
    return {&dim.gameObject(), &card};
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
    // A piece is (length, thickness, height); short pieces of a ring are thicker than long.
    piece.AddComponent<engine::BoxCollider>().thicknessAxis = 1;
    return piece.AddComponent<MazePart>();
}

IPoolable& MakeBall(GameObject& pool) {
    GameObject& ball = pool.scene().CreateObject("Ball", &pool.transform());
    ball.AddComponent<engine::MeshRenderer>(engine::MeshKind::kSphere);
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::SpringJoint>();
    return ball.AddComponent<Ball>();
}

// A score popup: white text with a thick warm rim, readable over the white plate and over any
// background. Popups start a quarter of a second apart at the least, so they rise in one column
// with room between them (ScoreIncrementDisplayMgr).
IPoolable& MakePopup(GameObject& pool) {
    Scene& scene = pool.scene();
    auto& rect = Element(scene, "Popup", pool, {0.5f, 0.5f}, {0.0f, -1150.0f}, {400.0f, 90.0f});
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.fontSize = 62;
    label.outlineWidth = 7;
    label.outlineColor = {0.95f, 0.45f, 0.05f, 1.0f};
    label.shadowOffset = {0, -4};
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
    // With no background picture the plain clear colour shows.
    camera.AddComponent<engine::Camera>().backgroundColor = s.backgroundBottom;

    // The light sweeps slowly from side to side above and in front of the maze, so the walls' sides
    // and the balls' highlights move.
    GameObject& light = scene.CreateObject("Light");
    auto& sun = light.AddComponent<engine::DirectionalLight>();
    sun.intensity = 0.75f;
    sun.ambientColor = {0.50f, 0.50f, 0.56f, 1.0f};
    light.AddComponent<BackgroundLight>();

    GameObject& background = scene.CreateObject("Background");
    auto& picture = background.AddComponent<change_mat>();
    picture.sp = &background.AddComponent<engine::SpriteRenderer>();
    picture.animalDescriptions = Artwork::BackgroundPictures();
}

// One maze at height -36 i with its walls, keepers and ball container.
Maze& BuildMaze(Scene& scene, const GameSceneSettings& s, int i) {
    GameObject& object = scene.CreateObject("Maze " + std::to_string(i));
    object.transform().SetLocalPosition({0.0f, static_cast<float>(-GameMgr::kMazeSpacing * i), 0.0f});
    object.AddComponent<engine::KinematicCompound>();
    auto& maze = object.AddComponent<Maze>();
    maze.ballSeed = s.ballSeed;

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

struct Ui {
    GameObject* start = nullptr;
    GameObject* game = nullptr;
    GameObject* finish = nullptr;
};

GameObject& Screen(Scene& scene, const std::string& name, GameObject& canvas) {
    return Stretch(scene, name, canvas).gameObject();
}

// Returns the hint (finger and pill), for the settings menu to hide.
GameObject& BuildStartMenu(Scene& scene, const GameSceneSettings& s, GameObject& screen, LevelMgr& levelMgr,
                           UIMgr& uiMgr) {
    const Color text = s.textColor;
    levelMgr.startMenuScoreOutput = &Label(scene, "Score", screen, {0.5f, 1.0f}, {0, -185}, 100, text);
    auto& best = Label(scene, "Best", screen, {0.5f, 1.0f}, {0, -270}, 42, {text.r, text.g, text.b, 0.75f});
    best.gameObject().AddComponent<BestScoreLabel>().levelMgr = &levelMgr;

    Tappable(IconButton(scene, "Settings", screen, {0.0f, 1.0f}, {105, -105}, 130, kBlue, Artwork::Gear()),
             "settings")
        .AddComponent<SettingsButton>()
        .uiMgr = &uiMgr;
    Tappable(
        IconButton(scene, "Leaderboard", screen, {1.0f, 1.0f}, {-105, -105}, 130, kBlue, Artwork::Podium()),
        "leaderboard")
        .AddComponent<GameCenterButton>();

    // The hint: a finger that glides along the lower right of the maze, and a line on a pill above
    // the banner.
    GameObject& hint = Stretch(scene, "Hint", screen).gameObject();
    GameObject& path = Element(scene, "Hint Path", hint, {0.5f, 0.5f}, {-230, 190}, {0, 0}).gameObject();
    auto& finger = Element(scene, "Finger", path, {0.5f, 0.5f}, {200, -700}, {200, 200});
    finger.pivot = {Artwork::kFingertipX, Artwork::kFingertipY};
    finger.gameObject().AddComponent<engine::Image>().texture = &Artwork::Finger();
    finger.gameObject().AddComponent<TouchIcon>();
    GameObject& pill = Panel(scene, "Hint Pill", hint, {0.5f, 0.0f}, {0, kBannerUnits + 80}, {880, 104},
                             {1, 1, 1, 0.88f}, 52)
                           .gameObject();
    Label(scene, "Text", pill, {0.5f, 0.5f}, {0, 0}, 42, text, "Circle your finger to turn the maze");
    return hint;
}

// Returns the pause button, for the pause card to hide.
GameObject& BuildGameMenu(Scene& scene, const GameSceneSettings& s, GameObject& screen, LevelMgr& levelMgr,
                          GameSystem& gameSystem) {
    levelMgr.gameMenuScoreOutput = &Label(scene, "Score", screen, {0.5f, 1.0f}, {0, -185}, 100, s.textColor);
    GameObject& pause = Tappable(
        IconButton(scene, "Pause", screen, {0.0f, 1.0f}, {105, -105}, 130, kBlue, Artwork::PauseBars()),
        "pause");
    pause.AddComponent<PauseButton>().gameSystem = &gameSystem;
    return pause;
}

// The hint: the bulb beside the pause button, the planner behind it and the arrow it shows on the
// maze (pieces made now, hidden until a hint shows).
void BuildHint(Scene& scene, GameObject& gameScreen, GameSystem& gameSystem, GameMgr& gameMgr) {
    auto& planner = scene.CreateObject("Hint Planner").AddComponent<HintPlanner>();
    planner.gameSystem = &gameSystem;
    planner.gameMgr = &gameMgr;

    auto& button = Tappable(IconButton(scene, "Hint", gameScreen, {0.0f, 1.0f}, {275, -105}, 130,
                                       {0.98f, 0.68f, 0.10f, 1.0f}, HintButton::Bulb()),
                            "hint")
                       .AddComponent<HintButton>();
    button.planner = &planner;
    button.gameMgr = &gameMgr;

    GameObject& arrowObject = scene.CreateObject("Hint Arrow");
    auto& arrow = arrowObject.AddComponent<HintArrow>();
    arrow.planner = &planner;
    arrow.gameMgr = &gameMgr;
    constexpr int kArcPieces = 48;  // a stroke per 4 degrees of a turn of up to 192 degrees
    for (int i = 0; i < kArcPieces + 2; ++i) {
        for (const bool outline : {false, true}) {
            GameObject& piece =
                scene.CreateObject(outline ? "Hint Arrow Outline" : "Hint Arrow Piece", &arrowObject.transform());
            auto& mesh = piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::kBox);
            mesh.visible = false;
            (outline ? arrow.outlines : arrow.segments).push_back(&mesh);
        }
    }
}

void BuildFinishMenu(Scene& scene, const GameSceneSettings& s, GameObject& screen, LevelMgr& levelMgr,
                     GameMgr& gameMgr) {
    const Color text = s.textColor;
    // The maze and the header dim behind the card, which holds the level's result and both buttons.
    auto& dim = *screen.GetComponent<engine::RectTransform>();
    dim.raycastTarget = true;
    screen.AddComponent<engine::Image>().color = kDim;
    GameObject& card =
        Panel(scene, "Card", screen, {0.5f, 0.5f}, {0, kDialogRaise}, {860, 700}, Color::White(), 56)
            .gameObject();
    card.GetComponent<engine::RectTransform>()->raycastTarget = true;
    levelMgr.finishMenuHeaderOutput = &Label(scene, "Header", card, {0.5f, 1.0f}, {0, -100}, 64, text);
    levelMgr.finishMenuScoreOutput = &Label(scene, "Score", card, {0.5f, 1.0f}, {0, -245}, 130, text);
    levelMgr.finishMenuBestScoreOutput = &Label(scene, "Best", card, {0.5f, 1.0f}, {0, -365}, 52, text);
    // The level flow grows this label to a font size of 230 and settles it at 200; drawn at 0.6 of
    // that it stands just above the card.
    engine::Text& more = Label(scene, "More Balls", card, {0.5f, 1.0f}, {0, 105}, 200,
                               {1.0f, 0.55f, 0.1f, 1.0f}, "More balls!");
    more.fontSize = 72;
    more.outlineWidth = 7;
    more.outlineColor = Color::White();
    more.transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    gameMgr.additionalBallsOutput = &more;

    GameObject& button = Tappable(
        PillButton(scene, "Continue", card, {0.5f, 0.0f}, {-95, 130}, {500, 150}, kGreen, "Next level", 64),
        "next");
    button.AddComponent<FinishButton>();
    gameMgr.continueButton = &button;
    Tappable(IconButton(scene, "Leaderboard", card, {0.5f, 0.0f}, {285, 130}, 150, kBlue, Artwork::Podium()),
             "leaderboard")
        .AddComponent<GameCenterButton>();
}

// The settings menu: the level field with its digit pad, save and close. Hidden until opened.
GameObject& BuildSettingsMenu(Scene& scene, const GameSceneSettings& s, GameObject& canvas, UIMgr& uiMgr,
                              LevelMgr& levelMgr, GameObject& hint) {
    const Color text = s.textColor;
    const Modal modal = ModalCard(scene, "Settings Menu", canvas, {880, 1380}, kDialogRaise);
    GameObject& menu = *modal.root;
    GameObject& card = *modal.card;
    Label(scene, "Title", card, {0.5f, 1.0f}, {0, -95}, 70, text, "Settings");
    Tappable(
        IconButton(scene, "Close", card, {1.0f, 1.0f}, {-85, -85}, 110, kSoftBlue, Artwork::Cross(), text),
        "close")
        .AddComponent<CloseSettingsButton>()
        .uiMgr = &uiMgr;
    GameObject& tab =
        Tappable(PillButton(scene, "Level Tab", card, {0.5f, 1.0f}, {0, -205}, {300, 88}, kBlue, "Level", 44),
                 "level");
    tab.AddComponent<SettingsOptionButton>().uiMgr = &uiMgr;

    engine::Image& box =
        Panel(scene, "Level Input", card, {0.5f, 1.0f}, {0, -345}, {560, 140}, kSoftBlue, 34);
    auto& field = box.gameObject().AddComponent<engine::InputField>();
    // Every key shows as typed, a '.' or an 'e' too: a text that is no level is refused on saving,
    // never quietly turned into another level.
    field.contentType = engine::InputField::ContentType::kStandard;
    field.characterLimit = 9;
    field.screenKeyboard = false;
    field.textComponent = &Label(scene, "Text", box.gameObject(), {0.5f, 0.5f}, {0, 0}, 84, text);
    field.placeholder = &Label(scene, "Placeholder", box.gameObject(), {0.5f, 0.5f}, {0, 0}, 46,
                               {text.r, text.g, text.b, 0.45f}, "1 to 100000");
    engine::Text& error = Label(scene, "Error", card, {0.5f, 1.0f}, {0, -458}, 38, kError);

    auto& padRect = Element(scene, "Digit Pad", card, {0.5f, 1.0f}, {0, -845}, {660, 680});
    padRect.gameObject().AddComponent<engine::DigitPad>().field = &field;

    GameObject& save = Tappable(
        PillButton(scene, "Save", card, {0.5f, 0.0f}, {0, 110}, {560, 140}, kGreen, "Play this level", 56),
        "save");
    auto& saveButton = save.AddComponent<SaveSettingsButton>();
    saveButton.levelInput = &box.gameObject();
    saveButton.levelMgr = &levelMgr;
    saveButton.reloadScene = GameSceneSettings::kName;
    saveButton.errorOutput = &error;
    error.gameObject().SetActive(false);
    uiMgr.saveSettingsButton = &saveButton;

    // The moving hint stays still under the menu.
    menu.AddComponent<eneble_false>().adbtn = &hint;
    return menu;
}

// The pause card: resume, restart the level, quit. Hidden until the game pauses.
GameObject& BuildPauseMenu(Scene& scene, const GameSceneSettings& s, GameObject& canvas,
                           GameSystem& gameSystem, GameObject& pauseButton) {
    // A page is closed by the browser, not by the game: there the card has no Quit, which could do
    // nothing.
    const bool canQuit = !engine::web::IsBrowser();
    const Modal modal =
        ModalCard(scene, "Pause Menu", canvas, {760, canQuit ? 760.0f : 590.0f}, kDialogRaise);
    GameObject& card = *modal.card;
    Label(scene, "Title", card, {0.5f, 1.0f}, {0, -110}, 80, s.textColor, "Paused");
    Tappable(PillButton(scene, "Resume", card, {0.5f, 1.0f}, {0, -270}, {560, 140}, kGreen, "Resume"),
             "resume")
        .AddComponent<ResumeButton>()
        .gameSystem = &gameSystem;
    Tappable(PillButton(scene, "Restart", card, {0.5f, 1.0f}, {0, -440}, {560, 140}, kBlue, "Restart level"),
             "restart")
        .AddComponent<RestartButton>()
        .gameSystem = &gameSystem;
    if (canQuit)
        Tappable(PillButton(scene, "Quit", card, {0.5f, 1.0f}, {0, -610}, {560, 140},
                            {0.55f, 0.58f, 0.70f, 1.0f}, "Quit"),
                 "quit")
            .AddComponent<QuitButton>();
    // No pause button under the card.
    modal.root->AddComponent<eneble_false>().adbtn = &pauseButton;
    return *modal.root;
}

}  // namespace

engine::PhysicsSettings GameSceneSettings::DefaultPhysics() {
    engine::PhysicsSettings physics;
    // Each ball is tied to the next by a spring. Stiff, it carries a ball's weight and balls hang on
    // each other in chains that never leave; this soft rope with some slack keeps the crowd together
    // only loosely, so the balls pour like a crowd. Once the crowd has spread over the maze, a rope of
    // 1 N/m still held balls back in corners from their partners elsewhere: measured with the autoplay
    // on levels 1-60 (180 mazes), 1 N/m finished 151, 0.3 N/m 157, 0.1 N/m 159 but slower (median
    // 51.5 s against 43.7) and with a ball through a wall; without springs 122 of 135 sample mazes
    // finished, against 126 at 0.3 N/m.
    physics.springStiffness = 0.3f;
    physics.springDamping = 0.05f;
    physics.springSlack = 1.0f;
    physics.springTensionOnly = true;
    // The maze is a toy a few centimetres across that the screen shows 34 units wide: at 9.81 units/s^2
    // the balls drift through it like snow, settle slowly after every turn and jam in crowds. Eight
    // times that gives them the weight of real marbles. Measured with the autoplay on twenty levels
    // between 3 and 59 (60 mazes), before the walls were made tight: 1x finished 33, 2x 40, 3x 46;
    // 4x and 5x finished more but balls crossed walls. With tight walls and slippery balls, on levels
    // 1-60 (180 mazes, in chunks of four and of three levels), 135 sample mazes and levels 99-110,
    // 250 and 1000 (42 mazes), no ball crossed a wall: 3x finished 176, 174, 132 and 32 (medians
    // 40.0, 40.7 and 37.1 s), 4x 174, 175, 132 and 34 (37.0, 36.1, 33.0 s), 5x 175, 176, 131 and 34
    // (34.0, 33.6, 30.3 s). With the autoplay as it plays now, on levels 1-60 from twelve starting
    // draws (2160 mazes, four levels per process), 4x finished 2139 (median 37 s), 6x 2148 (31.9 s),
    // 8x 2157 (28.2 s, the longest 114.5 s) and 10x 2156 (25.5 s), with no ball through a wall; played
    // in one process, 8x and 10x both finished all 180, but 10x let a ball through a wall. The
    // longest mazes need some 300 turn steps, and a heavier ball follows a faster turn and comes to
    // rest sooner after it. The physics costs some 25% more per step: 3.2-3.6 ms against 2.6-2.9 at
    // 4x in a minute of level 106 (median; p99 11.2-11.8 against 8.0-8.8 ms).
    physics.gravityScale = 8.0f;
    // Friction of two touching bodies is the product of theirs: balls on walls 0.1, balls on balls
    // 0.01. Balls in a crowd turn against each other where they touch, so rubbing between them jams
    // the crowd in corridors; slippery marbles pour instead. Measured with the autoplay on levels
    // 1-60 (180 mazes, played in chunks of four and of three levels) and 135 sample mazes: the 0.3
    // and 0.5 of the prototype finished 170, 170 and 133 mazes (medians 41.1, 42.2 and 39.4 s); this
    // finished 176, 174 and 132 (40.0, 40.7 and 37.1 s); 0.05 and 1 finished 174, 175 and 133; 0.6
    // and 0.5 finished 168 of the 180. No ball crossed a wall in any of them.
    physics.ballFriction = 0.1f;
    physics.wallFriction = 1.0f;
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
    system.AddComponent<framerate>();
    gameSystem.gameMgr = &gameMgr;
    gameSystem.uiMgr = &uiMgr;
    gameMgr.levelMgr = &levelMgr;
    gameMgr.uiMgr = &uiMgr;

    Pool& ballsPool = MakePool(scene, "BallsPool", nullptr, s.ballPoolSize, MakeBall);
    gameMgr.ballsPool = &ballsPool;

    // The plate behind the maze in play: a white disc that frames it against the background, sized
    // to the level's widest maze by the camera's fit.
    GameObject& marker = scene.CreateObject("Keeper");
    GameObject& disc = scene.CreateObject("Keeper Disc", &marker.transform());
    disc.transform().SetLocalPosition({0.0f, 0.0f, s.keeperDepth + 1.5f});
    disc.transform().SetLocalScale({2 * s.markerRadius, 2 * s.markerRadius, 0.4f});
    disc.AddComponent<engine::MeshRenderer>(engine::MeshKind::kSphere, s.markerColor);
    gameMgr.keeper = &marker;
    if (GameObject* camera = scene.FindWithTag("MainCamera")) {
        auto& fit = camera->AddComponent<CameraFit>();
        fit.gameMgr = &gameMgr;
        fit.plate = &disc;
        fit.minPlateRadius = s.markerRadius;
        fit.headerUnits = kHeaderUnits;
        fit.footerUnits = kFooterUnits;
    }

    // UI: the header over every screen, then the screens, the dialogs and the effects.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    levelMgr.levelOutput =
        &Label(scene, "Level", canvasObject, {0.5f, 1.0f}, {0.0f, -90.0f}, 56, s.textColor);
    Ui ui;
    ui.start = &Screen(scene, "Start Menu", canvasObject);
    GameObject& hint = BuildStartMenu(scene, s, *ui.start, levelMgr, uiMgr);
    ui.game = &Screen(scene, "Game Menu", canvasObject);
    GameObject& pauseButton = BuildGameMenu(scene, s, *ui.game, levelMgr, gameSystem);
    ui.finish = &Screen(scene, "Finish Menu", canvasObject);
    BuildFinishMenu(scene, s, *ui.finish, levelMgr, gameMgr);
    uiMgr.startMenu = ui.start;
    uiMgr.gameMenu = ui.game;
    uiMgr.finishMenu = ui.finish;

    // The perfect banner rises through the upper middle of the screen, well below the header.
    {
        GameObject& area =
            Element(scene, "Perfect Area", canvasObject, {0.5f, 0.5f}, {0, 620}, {0, 0}).gameObject();
        auto& rect = Element(scene, "Perfect", area, {0.5f, 0.5f}, {0, -600}, {900, 300});
        uiMgr.perfectContainer = &rect.gameObject();
        uiMgr.perfectHeader = &Label(scene, "Header", rect.gameObject(), {0.5f, 0.5f}, {0, 50}, 110,
                                     Color::White(), "PERFECT!");
        uiMgr.perfectHeader->outlineWidth = 6;
        uiMgr.perfectHeader->outlineColor = {0.95f, 0.45f, 0.05f, 1.0f};
        uiMgr.perfectAddScoreOutput =
            &Label(scene, "Bonus", rect.gameObject(), {0.5f, 0.5f}, {0, -70}, 80, Color::White());
        uiMgr.perfectAddScoreOutput->outlineWidth = 5;
        uiMgr.perfectAddScoreOutput->outlineColor = {0.95f, 0.45f, 0.05f, 1.0f};
        rect.gameObject().SetActive(false);
    }

    // Score popups rise through the lower middle of the screen; the celebration bursts from the
    // bottom corners.
    auto& popups = system.AddComponent<ScoreIncrementDisplayMgr>();
    {
        auto& rect = Element(scene, "Popups", canvasObject, {0.5f, 0.5f}, {0, 500}, {0, 0});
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

    // The dialogs, over the screens and the effects.
    uiMgr.settingsMenu = &BuildSettingsMenu(scene, s, canvasObject, uiMgr, levelMgr, hint);
    uiMgr.settingsMenu->SetActive(false);
    uiMgr.pauseMenu = &BuildPauseMenu(scene, s, canvasObject, gameSystem, pauseButton);
    uiMgr.pauseMenu->SetActive(false);

    // The mazes.
    for (int i = 0; i < GameMgr::kMazeCount; ++i) {
        Maze& maze = BuildMaze(scene, s, i);
        maze.ballsPool = &ballsPool;
        maze.levelMgr = &levelMgr;
        maze.scoreIncrementDisplayMgr = &popups;
        gameMgr.mazes[static_cast<size_t>(i)] = &maze;
    }

    scene.CreateObject("Maze Visibility").AddComponent<MazeVisibility>().gameMgr = &gameMgr;
    BuildHint(scene, *ui.game, gameSystem, gameMgr);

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
