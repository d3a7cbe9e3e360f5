// The screens of the real game scene as a player reaches them: the settings menu with the mouse
// only, the touch blocks of the dialogs, the pause card, and the layout on several window shapes.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DigitPad.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/LevelCatalogue.h"
#include "maze/Maze.h"
#include "pool/Pool.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/Buttons.h"
#include "ui/UIMgr.h"

namespace spinfall {
namespace {

// Each test calls Build, which loads the whole game scene over in-memory settings, then drives it
// through pointer events, key events or direct calls and checks the state of the managers and
// screens. Find caches pointers to components of the loaded scene, and Click and the test bodies
// reach objects through them and through Named. Those pointers belong to one loaded scene, so Find
// has to run again after a reload. Input takes effect as frames are stepped, which is why checks
// follow StepFrames or a Click.
class UiFlowTest : public testing::SceneFixture {
protected:
    // Sets up storage, services and sizes first and loads last, because the scene picks its level
    // from the settings while it starts. A test may call it again to replace the scene; that also
    // renews the cached pointers.
    void Build(int storedLevel, glm::ivec2 screen = {1080, 1920}) {
        settings.SetInt(LevelMgr::kLevelKey, storedLevel);
        settings.SetImmediateKeys({LevelMgr::kLevelKey});
        input.SetScreenSize(screen);
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::SceneLoader>(&manager);  // the real reload
        Load([](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); }, GameSceneSettings::kName);
        Find();
        ui = &scene().System<engine::UiSystem>();
        // The UI system gets the size separately from input, and before the first frame, so that
        // frame already runs with the tested window shape.
        ui->SetScreenSize(glm::vec2(screen));
        StepFrames(1);
    }
    // Refreshes the three manager pointers from the single tagged holder object. It leaves ui as
    // Build set it.
    void Find() {
        engine::GameObject* holder = scene().FindWithTag("GameSystem");
        gameSystem = holder->GetComponent<GameSystem>();
        levelMgr = holder->GetComponent<LevelMgr>();
        uiMgr = holder->GetComponent<UIMgr>();
    }
    // Looks the field up through uiMgr on each call instead of caching it, so it follows the
    // current scene once Find has run.
    engine::InputField& LevelField() const {
        return *uiMgr->saveSettingsButton->levelInput->GetComponent<engine::InputField>();
    }
    // A press and release over the centre of `object`'s rectangle, one frame each, as the app does.
    void Click(const engine::GameObject& object) {
        // The point comes from the current layout and goes through the normal hit path, so an
        // object that is covered or inactive does not get the click. Tests that want to skip this
        // call the button's own Click.
        const glm::vec2 p = object.GetComponent<engine::RectTransform>()->rectInPixels().center();
        ui->HandlePointer(p, true);
        StepFrames(1);
        ui->HandlePointer(p, false);
        StepFrames(1);
    }
    // The first object of that name under `root` (or anywhere, without a root).
    engine::GameObject& Named(const engine::GameObject* root, const std::string& name) {
        for (const auto& object : scene().objects()) {
            if (object->name() != name) continue;
            // The walk starts at the object itself, so root matches its own name too. With a null
            // root the first step already returns. Whether an object is active plays no part, so
            // parts of closed menus are found as well.
            for (const engine::Transform* t = &object->transform(); t; t = t->parent())
                if (!root || t == &root->transform()) return *object;
        }
        // A missing name marks the test as failed but does not stop it. The first scene object is
        // returned only to keep the reference valid, so later failures in the same test may just
        // follow from this one.
        ADD_FAILURE() << "no object " << name;
        return *scene().objects().front();
    }
    engine::GameObject& Named(const engine::GameObject& root, const std::string& name) {
        return Named(&root, name);
    }

    // The fixture owns settings and input, and the services hold their addresses. Both therefore
    // outlive a scene reload within a test, which is how a saved level reaches the next scene.
    engine::MemorySettings settings;
    engine::Input input;
    engine::UiSystem* ui = nullptr;
    GameSystem* gameSystem = nullptr;
    LevelMgr* levelMgr = nullptr;
    UIMgr* uiMgr = nullptr;
};

// Tells when its scene ends.
struct SceneEndWatch : engine::Component {
    bool* ended = nullptr;
    ~SceneEndWatch() override { *ended = true; }
};

TEST_F(UiFlowTest, MouseOnlyPlayerOpensSettingsTypesALevelOnThePadAndPlaysIt) {
    Build(3);
    Click(Named(*uiMgr->startMenu, "Settings"));
    ASSERT_TRUE(uiMgr->settingsMenu->activeInHierarchy());
    EXPECT_FALSE(uiMgr->CanHandleTouchAction());
    EXPECT_EQ(LevelField().text(), "3");
    EXPECT_TRUE(LevelField().isFocused()) << "a desktop keyboard types straight in";

    const engine::GameObject& pad = Named(*uiMgr->settingsMenu, "Digit Pad");
    for (const char* key : {"Key C", "Key 4", "Key 2", "Key 2", "Key <"}) Click(Named(pad, key));
    EXPECT_EQ(LevelField().text(), "42");
    ui->HandleTextInput("1");
    ui->HandleKey(engine::EditKey::kBackspace);
    EXPECT_EQ(LevelField().text(), "42") << "the keyboard edits the same field";

    bool reloaded = false;
    scene().CreateObject("Watch").AddComponent<SceneEndWatch>().ended = &reloaded;
    Click(Named(*uiMgr->settingsMenu, "Save"));
    EXPECT_EQ(settings.SavedValues().at(LevelMgr::kLevelKey), 42);
    // The level's mazes are built before the reload, which comes a fixed number of frames after the
    // save (the release saves, and Click has stepped one frame since).
    int frames = 1;
    for (; !reloaded && frames < 10; ++frames) StepFrames(1);
    EXPECT_EQ(frames, SaveSettingsButton::kPrepareFrames);
    Find();
    EXPECT_TRUE(IsLevelPrepared(42));
    EXPECT_EQ(levelMgr->GetLevel(), 42);
    EXPECT_EQ(levelMgr->levelOutput->text, "Level 42");
    EXPECT_FALSE(uiMgr->settingsMenu->activeSelf());
    EXPECT_TRUE(uiMgr->CanHandleTouchAction());
}

TEST_F(UiFlowTest, TextThatIsNoLevelKeepsTheProgressAndTheMenu) {
    Build(7);
    uiMgr->ShowSettings();
    StepFrames(1);  // the menu's buttons start
    LevelField().SetText("+");
    ui->HandleKey(engine::EditKey::kEnter);  // Enter saves too
    // The fallback of 0 differs from the expected 7, so a lost key fails here as surely as an
    // overwritten one.
    EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), 7);
    EXPECT_TRUE(uiMgr->saveSettingsButton->errorOutput->gameObject().activeSelf());
    uiMgr->HideSettings();
    // Covers empty text, zero, a negative number and one that is too large. Each pass closes the
    // menu at its end, so the error has to appear anew for each text.
    for (const char* text : {"", "0", "-5", "100001"}) {
        SCOPED_TRACE(text);
        uiMgr->ShowSettings();
        LevelField().SetText(text);
        Click(Named(*uiMgr->settingsMenu, "Save"));
        EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), 7);
        EXPECT_TRUE(uiMgr->settingsMenu->activeSelf()) << "not reloaded: the menu stays";
        const engine::Text* error = uiMgr->saveSettingsButton->errorOutput;
        EXPECT_TRUE(error->gameObject().activeSelf());
        EXPECT_FALSE(error->text.empty());
        EXPECT_TRUE(LevelField().isFocused()) << "the player can type again at once";
        uiMgr->HideSettings();
    }
}

TEST_F(UiFlowTest, SettingsMenuRefillsItsFieldOnEachOpeningAndBlocksTouchesUntilClosed) {
    Build(5);
    uiMgr->ShowSettings();
    LevelField().SetText("99");  // edited, not saved
    uiMgr->ShowSettings();
    EXPECT_EQ(LevelField().text(), "5");
    // The count is 2 after two openings in a row, yet the single Close further down must bring it
    // to 0. Opening an open menu may not leave a blocker behind, or touches would stay dead.
    EXPECT_EQ(uiMgr->touchActionsBlockers(), 2);
    EXPECT_FALSE(uiMgr->saveSettingsButton->errorOutput->gameObject().activeSelf());

    uiMgr->ShowGameMenu();
    EXPECT_TRUE(uiMgr->settingsMenu->activeSelf()) << "the screens leave the menu alone";
    uiMgr->ShowStartMenu();
    Named(*uiMgr->settingsMenu, "Level Tab").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(LevelField().text(), "5") << "the option tab changes nothing";

    Click(Named(*uiMgr->settingsMenu, "Close"));
    EXPECT_FALSE(uiMgr->settingsMenu->activeSelf());
    EXPECT_EQ(uiMgr->touchActionsBlockers(), 0);
    EXPECT_TRUE(uiMgr->CanHandleTouchAction());
    EXPECT_EQ(settings.GetInt(LevelMgr::kLevelKey, 0), 5);
}

TEST_F(UiFlowTest, BackOpensAndClosesThePauseCardAndClosesSettingsFirst) {
    Build(1);
    gameSystem->HandleDelta(0.0f);
    gameSystem->HandleBack();
    EXPECT_TRUE(gameSystem->isPaused());
    EXPECT_TRUE(uiMgr->pauseMenu->activeSelf());
    EXPECT_FALSE(Named(*uiMgr->gameMenu, "Pause").activeSelf()) << "no pause button under the card";
    EXPECT_FALSE(uiMgr->CanHandleTouchAction());
    EXPECT_TRUE(Named(*uiMgr->pauseMenu, "Restart").GetComponent<engine::Button>()->interactable());
    gameSystem->Pause();  // the window losing focus again
    // One Back has to undo both the Back that paused and the extra Pause: pausing twice neither
    // toggles nor stacks.
    gameSystem->HandleBack();
    EXPECT_FALSE(gameSystem->isPaused());
    EXPECT_FALSE(uiMgr->pauseMenu->activeSelf());
    EXPECT_TRUE(uiMgr->CanHandleTouchAction());

    // With the menu open, Back is used up by closing it, so the game must not end up paused as
    // well.
    uiMgr->ShowSettings();
    gameSystem->HandleBack();
    EXPECT_FALSE(uiMgr->settingsMenu->activeSelf());
    EXPECT_FALSE(gameSystem->isPaused());
    EXPECT_TRUE(uiMgr->CanHandleTouchAction());
}

// Going to the background pauses between frames, and the app then holds the scene still: the card
// that opens then has never run a frame, and its buttons still answer.
TEST_F(UiFlowTest, PauseCardOpenedWhileTheSceneIsHeldResumesFromItsButton) {
    Build(1);
    gameSystem->HandleDelta(0.0f);
    StepFrames(1);
    gameSystem->Pause();
    manager.SetPaused(true);
    StepFrames(2);
    Click(Named(*uiMgr->pauseMenu, "Resume"));
    EXPECT_FALSE(gameSystem->isPaused());
    EXPECT_FALSE(uiMgr->pauseMenu->activeSelf());
}

TEST_F(UiFlowTest, RestartStartsTheLevelAgainAndWaitsOutTransitions) {
    Build(1);
    // Restart works within the loaded scene, so this reference stays usable after the click,
    // unlike pointers held across a save.
    GameMgr& gameMgr = *gameSystem->gameMgr;
    gameSystem->HandleDelta(1.0f);
    StepSeconds(0.5f);
    gameSystem->Pause();
    Click(Named(*uiMgr->pauseMenu, "Restart"));
    EXPECT_FALSE(gameSystem->isPaused());
    EXPECT_EQ(gameSystem->GetGameState(), GameState::home);
    EXPECT_EQ(gameMgr.mazes[0]->targetRotation(), 0);
    // Only the maze in play is drawn, whichever pieces each maze got this time.
    StepFrames(1);
    for (int i = 0; i < GameMgr::kMazeCount; ++i) {
        SCOPED_TRACE(i);
        // An empty list would let the loop below pass without checking a single piece.
        ASSERT_FALSE(gameMgr.mazes[i]->mazeParts->used.empty());
        for (const IPoolable* part : gameMgr.mazes[i]->mazeParts->used)
            ASSERT_EQ(part->gameObject().GetComponent<engine::MeshRenderer>()->visible, i == 0);
    }

    // Between mazes the level flow owns the mazes: restart cannot be pressed.
    for (Ball* ball : gameMgr.mazes[0]->ballsList) ball->transform().SetPosition({0, -30, 0});
    // The balls now lie far below the maze, and these frames let the game notice and begin the
    // transition.
    StepFrames(2);
    ASSERT_TRUE(gameMgr.isInTransition());
    gameSystem->Pause();
    EXPECT_FALSE(Named(*uiMgr->pauseMenu, "Restart").GetComponent<engine::Button>()->interactable());
}

// The maze's plate stays between the header and the strip at the bottom, and the header, the
// perfect banner at its highest and the hint stay clear of each other, on every window shape.
TEST_F(UiFlowTest, MazeAndScreensFitEveryWindowShape) {
    const glm::ivec2 shapes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}, {1920, 1080},
                                 {1280, 720},  {1000, 1000}, {768, 1024},  {540, 960}};
    for (const glm::ivec2 size : shapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Build(12, size);  // a triangle board: its corners reach furthest out
        const glm::vec2 screen(size);
        const float unit = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
        const float headerBottom = screen.y - 310 * unit, footerTop = 300 * unit;

        const auto* camera = engine::Camera::FindMain(scene());
        const engine::GameObject& plate = Named(nullptr, "Keeper Disc");
        const float radius = plate.transform().localScale().x * 0.5f;
        EXPECT_GT(radius, 27.0f * 64.5f / 57.5f) << "the plate holds the corners of the board";
        const glm::vec3 centre = plate.transform().position();
        const glm::vec3 top = camera->WorldToScreenPoint(centre + glm::vec3(0, radius, 0), screen);
        const glm::vec3 bottom = camera->WorldToScreenPoint(centre - glm::vec3(0, radius, 0), screen);
        const glm::vec3 left = camera->WorldToScreenPoint(centre - glm::vec3(radius, 0, 0), screen);
        const glm::vec3 right = camera->WorldToScreenPoint(centre + glm::vec3(radius, 0, 0), screen);
        EXPECT_LE(top.y, headerBottom + 1);
        EXPECT_GE(bottom.y, footerTop - 1);
        EXPECT_GE(left.x, -1);
        EXPECT_LE(right.x, screen.x + 1);
        EXPECT_GT(std::max(top.y - bottom.y, right.x - left.x),
                  std::min(headerBottom - footerTop, screen.x - 60 * unit) * 0.99f)
            << "as large as the space allows";

        const auto rect = [](const engine::GameObject& o) {
            return o.GetComponent<engine::RectTransform>()->rectInPixels();
        };
        EXPECT_GE(rect(levelMgr->startMenuScoreOutput->gameObject()).min.y, headerBottom - 1);
        EXPECT_LE(rect(Named(*uiMgr->startMenu, "Hint Pill")).max.y, footerTop + 1);
        uiMgr->perfectContainer->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -200};
        EXPECT_LE(rect(*uiMgr->perfectContainer).max.y, headerBottom);
        EXPECT_GE(rect(*uiMgr->perfectContainer).min.y, footerTop);
        // The dialogs stand between the header (the score stays readable) and the advert banner,
        // the finish card's buttons inside it.
        for (const engine::GameObject* dialog : {uiMgr->settingsMenu, uiMgr->pauseMenu, uiMgr->finishMenu}) {
            SCOPED_TRACE(dialog->name());
            const engine::UiRect card = rect(Named(*dialog, "Card"));
            EXPECT_GE(card.min.y, 150 * unit) << "above the advert banner";
            EXPECT_LE(card.max.y, headerBottom) << "below the header";
        }
        const engine::UiRect finishCard = rect(Named(*uiMgr->finishMenu, "Card"));
        for (const char* button : {"Continue", "Leaderboard"}) {
            const engine::UiRect r = rect(Named(*uiMgr->finishMenu, button));
            EXPECT_TRUE(r.min.x >= finishCard.min.x && r.max.x <= finishCard.max.x &&
                        r.min.y >= finishCard.min.y && r.max.y <= finishCard.max.y)
                << button << " inside the finish card";
        }
    }
}

}  // namespace
}  // namespace spinfall
