#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class SceneLoader;
class Text;
}  // namespace engine

namespace spinfall {

class GameSystem;
class LevelMgr;
class UIMgr;

// The base of the game's buttons: when its object starts it adds HandleClick to the click listeners
// of the engine::Button on the same object, so a click runs HandleClick.
class GameButton : public engine::Component {
public:
    virtual void HandleClick() = 0;

protected:
    void Start() override;
};

// The finish screen's button, in this order: hides the banner advert, shows an interstitial (not
// waited for), picks a new background picture and starts the next level (the level flow has already
// moved the level on).
class FinishButton : public GameButton {
public:
    void HandleClick() override;
};

// Opens the settings menu.
class SettingsButton : public GameButton {
public:
    UIMgr* uiMgr = nullptr;  // set with the scene
    void HandleClick() override;
};

// An option of the settings menu that changes nothing (the menu's tab for the level, already open).
class SettingsOptionButton : public GameButton {
public:
    UIMgr* uiMgr = nullptr;  // set with the scene
    void HandleClick() override {}
};

// The settings menu's save button: stores the level typed into the level field and loads the game
// scene afresh, which then plays that level. The field accepts a level from kMinLevel to kMaxLevel,
// or any level up to the one the player has reached (play goes on past kMaxLevel, and a player there
// can type their own level back). Any other text stores nothing: the error label says so and the menu
// stays open, so a typo never throws away the player's progress.
class SaveSettingsButton : public GameButton {
public:
    static constexpr int32_t kMinLevel = 1;
    static constexpr int32_t kMaxLevel = 100000;

    // Set with the scene.
    engine::GameObject* levelInput = nullptr;  // carries the engine::InputField
    LevelMgr* levelMgr = nullptr;
    engine::Text* errorOutput = nullptr;  // hidden until a save is refused
    std::string reloadScene;              // the game scene's name, loaded afresh on a save
    std::string errorText = "Enter a level from 1 to 100000";

    // A whole decimal number (spaces around it and a leading sign allowed) from kMinLevel to
    // maxLevel; nothing for any other text.
    static std::optional<int32_t> ParseLevel(std::string_view text, int32_t maxLevel = kMaxLevel);

    // Fills the level field with the current level, selected so that the first key replaces it, and
    // gives the field the focus; called each time the menu opens.
    void Init();
    static constexpr int kPrepareFrames = 3;  // frames between a save and the reload

    // Stores a valid level and reloads the game scene to play it, kPrepareFrames frames later, its
    // mazes built meanwhile (PrepareLevelStep). Also runs on Enter in the level field; further saves
    // before the reload are ignored.
    void HandleClick() override;

protected:
    void Start() override;

private:
    engine::Sequence PrepareAndReload(int32_t level, engine::SceneLoader* loader);

    bool _reloading = false;
};

// Shows the platform's leaderboard screen.
class GameCenterButton : public GameButton {
public:
    void HandleClick() override;
};

// The settings menu's close control: hides the menu and lifts its touch block.
class CloseSettingsButton : public GameButton {
public:
    UIMgr* uiMgr = nullptr;  // set with the scene
    void HandleClick() override;
};

// The buttons of play and of the pause card; each calls the GameSystem set with the scene.
class PauseButton : public GameButton {
public:
    GameSystem* gameSystem = nullptr;
    void HandleClick() override;
};
class ResumeButton : public GameButton {
public:
    GameSystem* gameSystem = nullptr;
    void HandleClick() override;
};
// Restarts the level in play; it cannot be pressed while the level flow is between mazes or done.
class RestartButton : public GameButton {
public:
    GameSystem* gameSystem = nullptr;
    void HandleClick() override;

protected:
    void OnEnable() override;
};
class QuitButton : public GameButton {
public:
    void HandleClick() override;
};

}  // namespace spinfall
