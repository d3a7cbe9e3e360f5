/*
 * Switches screens and keeps one count of touch blocks, fed by the settings menu and the pause
 * card; touches are handled only at zero. Each dialog remembers its own share, so closing one
 * leaves the other's block in place. The banner runs as a sequence that redraws itself once per
 * frame.
 */
#include "ui/UIMgr.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Buttons.h"

namespace spinfall {

namespace {
// White that fades in over the first fifth of t and out over the last fifth.
engine::Color FadeWhite(float t) {
    // Both ramps meet full alpha at their inner ends; t = 0.1 and t = 0.9 each give 0.5.
    float alpha = 1;
    if (t < 0.2f) alpha = 5 * t;
    if (t > 0.8f) alpha = (t - 0.8f) * -5 + 1;
    return {1, 1, 1, alpha};
}
}  // namespace

void UIMgr::ShowScreens(bool start, bool game, bool finish) {
    if (startMenu) startMenu->SetActive(start);
    if (gameMenu) gameMenu->SetActive(game);
    if (finishMenu) finishMenu->SetActive(finish);
}

void UIMgr::ShowStartMenu() {
    ShowScreens(true, false, false);
}
void UIMgr::ShowGameMenu() {
    ShowScreens(false, true, false);
}
void UIMgr::ShowFinishMenu() {
    ShowScreens(false, false, true);
}

void UIMgr::ShowSettings() {
    ++_touchActionsBlockers;
    ++_settingsBlocks;
    if (settingsMenu) settingsMenu->SetActive(true);
    if (saveSettingsButton) saveSettingsButton->Init();
}

void UIMgr::HideSettings() {
    if (settingsMenu) settingsMenu->SetActive(false);
    // Two ShowSettings calls and a pause make 3; taking off the menu's 2 leaves the pause's 1.
    _touchActionsBlockers -= _settingsBlocks;
    _settingsBlocks = 0;
}

bool UIMgr::isSettingsShown() const {
    return settingsMenu && settingsMenu->activeSelf();
}

void UIMgr::ShowPause() {
    if (pauseMenu) pauseMenu->SetActive(true);
    if (!_pauseBlocks) ++_touchActionsBlockers;
    _pauseBlocks = true;
}

void UIMgr::HidePause() {
    if (pauseMenu) pauseMenu->SetActive(false);
    if (_pauseBlocks) --_touchActionsBlockers;
    _pauseBlocks = false;
}

bool UIMgr::isPauseShown() const {
    return _pauseBlocks;
}

void UIMgr::RenderPerfect(int32_t score) {
    if (perfectAddScoreOutput) perfectAddScoreOutput->text = std::string("+").append(std::to_string(score));
    StartSequence(AnimatePerfect());
}

void UIMgr::DrawPerfect(float t) {
    // Rises from -600 towards -200 as t goes from 0 to 1.
    if (perfectContainer)
        if (auto* rect = perfectContainer->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0.0f, 400 * t - 600};
    const engine::Color color = FadeWhite(t);
    if (perfectHeader) perfectHeader->color = color;
    if (perfectAddScoreOutput) perfectAddScoreOutput->color = color;
}

engine::Sequence UIMgr::AnimatePerfect() {
    if (perfectContainer) perfectContainer->SetActive(true);
    float t = 0;
    // Drawn before the first wait, so the banner does not appear with the place and colour of an
    // earlier run.
    DrawPerfect(t);
    for (;;) {
        co_await engine::NextFrame();
        // At 0.8 per second the banner lasts 1.25 s.
        t += time().deltaTime * 0.8f;
        if (t >= 1) break;
        DrawPerfect(t);
    }
    if (perfectContainer) perfectContainer->SetActive(false);
}

}  // namespace spinfall
