/*
 * Turns clicks on the game's buttons into calls on the managers and services. The shared Start
 * hooks each button's HandleClick to its engine button, and most handlers simply forward. Saving
 * the settings does more: it checks the typed level, stores it, then builds mazes over a few
 * frames before loading the scene again. Manager pointers are set with the scene and mostly used
 * unchecked, while services are looked up at the click and may be absent.
 */
#include "ui/Buttons.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Window.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/LevelCatalogue.h"
#include "ui/Decorations.h"
#include "ui/UIMgr.h"

namespace spinfall {

void GameButton::Start() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->AddClickListener([this] { HandleClick(); });
    else
        engine::LogError("button '" + gameObject().name() + "' has no engine::Button to listen to");
}

// Each lookup stands alone, so a scene without adverts or a background changer still starts the
// next level.
void FinishButton::HandleClick() {
    if (auto* ads = scene().Service<engine::AdService>()) {
        ads->HideBanner();
        ads->ShowInterstitial();
    }
    if (auto* background = scene().FindFirst<change_mat>()) background->Changebg();
    if (engine::GameObject* holder = scene().FindWithTag("GameSystem"))
        if (auto* gameSystem = holder->GetComponent<GameSystem>()) gameSystem->InitGame(false);
}

void SettingsButton::HandleClick() {
    uiMgr->ShowSettings();
}

// Trims spaces, takes one sign, then accepts digits only: " +12 " gives 12 and "007" gives 7,
// while "1 2", "+" and "12a" give nothing.
std::optional<int32_t> SaveSettingsButton::ParseLevel(std::string_view text, int32_t maxLevel) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // The limit is tested after every digit, so before each multiplication the value is at most
    // maxLevel, and ten times any 32-bit limit plus 9 fits in 64 bits.
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > maxLevel) return std::nullopt;  // also keeps long digit strings from overflowing
    }
    // A minus sign is not refused on sight: "-5" becomes -5 and "-0" stays 0, and both fall below
    // kMinLevel.
    if (negative) value = -value;
    if (value < kMinLevel) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The base call wires the click; without it only Enter would save. Both routes run HandleClick, so
// they share its checks and the _reloading guard.
void SaveSettingsButton::Start() {
    GameButton::Start();
    if (auto* field = levelInput ? levelInput->GetComponent<engine::InputField>() : nullptr)
        field->AddSubmitListener([this](const std::string&) { HandleClick(); });
}

// Clears a refusal left from the last time the menu was open, before the field is refilled.
void SaveSettingsButton::Init() {
    if (errorOutput) errorOutput->gameObject().SetActive(false);
    auto* field = levelInput ? levelInput->GetComponent<engine::InputField>() : nullptr;
    if (!field) return;
    field->SetText(std::to_string(levelMgr->GetLevel()));
    field->SelectAll();
    field->Focus();
}

void SaveSettingsButton::HandleClick() {
    if (_reloading) return;  // saved already; the game reloads in a few frames
    auto* field = levelInput ? levelInput->GetComponent<engine::InputField>() : nullptr;
    // Typing past the field's limit leaves a text that is not what was typed: refused too.
    const int32_t maxLevel = std::max(kMaxLevel, levelMgr->GetLevel());
    const std::optional<int32_t> level =
        field && !field->overflowed() ? ParseLevel(field->text(), maxLevel) : std::nullopt;
    if (!level) {
        if (errorOutput) {
            errorOutput->text =
                maxLevel > kMaxLevel ? "Enter a level from 1 to " + std::to_string(maxLevel) : errorText;
            errorOutput->gameObject().SetActive(true);
        }
        if (field) field->Focus();
        return;
    }
    auto* settings = scene().Service<engine::Settings>();
    auto* loader = scene().Service<engine::SceneLoader>();
    // Both services are checked before anything is written, so a level is not stored when the
    // reload could not follow.
    if (!settings || !loader) {
        engine::LogError("settings: cannot store the level or reload the game (no settings or scene loader)");
        return;
    }
    settings->SetInt(LevelMgr::kLevelKey, *level);
    // Set before the sequence starts, so another click or Enter during the waiting frames cannot
    // begin a second reload.
    _reloading = true;
    StartSequence(PrepareAndReload(*level, loader));
}

// Runs as a coroutine: three build steps, each followed by a wait for the next frame, then the
// load. The loader pointer is held across those frames, so it must stay valid until then.
engine::Sequence SaveSettingsButton::PrepareAndReload(int32_t level, engine::SceneLoader* loader) {
    // The reloaded scene starts the level at once, so its mazes are built first, away from the frames.
    // Always the same number of frames, however long the build takes, so that a run plays the same.
    for (int frame = 0; frame < kPrepareFrames; ++frame) {
        PrepareLevelStep(level);
        co_await engine::NextFrame();
    }
    loader->LoadScene(reloadScene);
}

void GameCenterButton::HandleClick() {
    if (auto* leaderboard = scene().Service<engine::LeaderboardService>()) leaderboard->ShowLeaderboard();
}

void CloseSettingsButton::HandleClick() {
    uiMgr->HideSettings();
}

void PauseButton::HandleClick() {
    gameSystem->Pause();
}

void ResumeButton::HandleClick() {
    gameSystem->Resume();
}

void RestartButton::HandleClick() {
    gameSystem->RestartLevel();
}

// The state is read when the object is enabled and not refreshed while it stays enabled. With no
// game system set, the button is disabled.
void RestartButton::OnEnable() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->SetInteractable(gameSystem && gameSystem->CanRestart());
}

void QuitButton::HandleClick() {
    engine::Window::RequestQuit();
}

}  // namespace spinfall
