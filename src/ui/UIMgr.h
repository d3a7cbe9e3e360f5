#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace spinfall {

class SaveSettingsButton;

// Switches between the start, game and finish screens, opens and closes the dialogs that block touch
// input (the settings menu and the pause card) and counts them, and plays the "perfect" banner.
class UIMgr : public engine::Component {
public:
    // Set with the scene.
    engine::GameObject* startMenu = nullptr;
    engine::GameObject* gameMenu = nullptr;
    engine::GameObject* finishMenu = nullptr;
    engine::GameObject* perfectContainer = nullptr;  // carries a RectTransform
    engine::GameObject* settingsMenu = nullptr;
    SaveSettingsButton* saveSettingsButton = nullptr;
    engine::Text* perfectHeader = nullptr;
    engine::Text* perfectAddScoreOutput = nullptr;
    engine::GameObject* settings2 = nullptr;
    engine::GameObject* pauseMenu = nullptr;

    bool CanHandleTouchAction() const { return _touchActionsBlockers == 0; }
    void ShowStartMenu();
    void ShowGameMenu();
    void ShowFinishMenu();
    // Opens the settings menu, which blocks touches, and fills its level field. Each call blocks once
    // more; HideSettings (its close control) lifts every block the menu raised. Saving reloads the
    // scene instead.
    void ShowSettings();
    void HideSettings();
    bool isSettingsShown() const;
    // The pause card: blocks touches while shown. Showing it twice blocks once.
    void ShowPause();
    void HidePause();
    bool isPauseShown() const;
    void ToggleSettingsButton(int32_t /*option*/) {}
    void OnCrossPromoFail() {}
    void RenderPerfect(int32_t score);
    engine::Sequence AnimatePerfect();

    int32_t touchActionsBlockers() const { return _touchActionsBlockers; }

private:
    void ShowScreens(bool start, bool game, bool finish);
    void DrawPerfect(float t);

    int32_t _touchActionsBlockers = 0;
    int32_t _settingsBlocks = 0;  // the part of the count that the settings menu raised
    bool _pauseBlocks = false;
};

}  // namespace spinfall
