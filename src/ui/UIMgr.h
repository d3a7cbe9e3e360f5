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

// Switches between the start, game and finish screens, counts the dialogs that block touch input,
// and plays the "perfect" banner.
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

    bool CanHandleTouchAction() const { return _touchActionsBlockers == 0; }
    void ShowStartMenu();
    void ShowGameMenu();
    void ShowFinishMenu();
    // Opens the settings menu; it blocks touches until the scene is reloaded by saving.
    void ShowSettings();
    void ToggleSettingsButton(int32_t /*option*/) {}
    void OnCrossPromoFail() {}
    void RenderPerfect(int32_t score);
    engine::Sequence AnimatePerfect();

    int32_t touchActionsBlockers() const { return _touchActionsBlockers; }

private:
    void ShowScreens(bool start, bool game, bool finish);
    void DrawPerfect(float t);

    int32_t _touchActionsBlockers = 0;
};

}  // namespace spinfall
