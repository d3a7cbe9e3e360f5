/*
 * Keeps the level and the scores in memory, writes the level and the best score through to the
 * settings when there are any, and shows them in the menu labels. Awake loads the stored values;
 * Init then takes a snapshot of the scores at the start of a level, which RestoreLevelStart puts
 * back. AddScore changes only the running score, and the next Update raises the best score and
 * refreshes the labels.
 */
#include "game/LevelMgr.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"

namespace spinfall {

namespace {
void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void LevelMgr::Awake() {
    _settings = scene().Service<engine::Settings>();
    const int32_t stored = _settings ? _settings->GetInt(kLevelKey, 1) : 1;
    // A stored level below 1 can only come from a damaged file; play level 1 then.
    _level = std::max<int32_t>(1, levelOverride.value_or(stored));
    _score = 0;
    _bestScore = std::max<int32_t>(0, _settings ? _settings->GetInt(kBestScoreKey, 0) : 0);
    ShowScore();
    SetLabel(finishMenuBestScoreOutput, "best: " + std::to_string(_bestScore));
}

void LevelMgr::Init() {
    SetLabel(levelOutput, "Level " + std::to_string(_level));
    SetLabel(finishMenuHeaderOutput, "Level " + std::to_string(_level) + " complete!");
    _progress = 0;
    _levelStartScore = _score;
    _levelStartBestScore = _bestScore;
    // The text is saved as well as the number, since the label may read "best: 40" or "New Best!"
    // for the same value.
    _levelStartBestLabel = finishMenuBestScoreOutput ? finishMenuBestScoreOutput->text : std::string();
}

void LevelMgr::RestoreLevelStart() {
    _score = _levelStartScore;
    if (_bestScore != _levelStartBestScore) {
        _bestScore = _levelStartBestScore;
        if (_settings) _settings->SetInt(kBestScoreKey, _bestScore);
    }
    SetLabel(finishMenuBestScoreOutput, _levelStartBestLabel);
    ShowScore();
}

void LevelMgr::IncLevel() {
    // Stays at the largest int32_t, as one more would overflow.
    if (_level < std::numeric_limits<int32_t>::max()) ++_level;
    if (_settings) _settings->SetInt(kLevelKey, _level);
    // The header shows the level that is stored, the one the next game plays.
    SetLabel(levelOutput, "Level " + std::to_string(_level));
}

void LevelMgr::AddScore(int64_t value) {
    // Summed in 64 bits, so 2147483000 + 1000 gives 2147484000 and is then clamped to 2147483647
    // instead of wrapping.
    const int64_t sum = static_cast<int64_t>(_score) + value;
    _score = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void LevelMgr::Update() {
    // An equal score is not a new best and leaves the label as it is.
    if (_score > _bestScore) {
        _bestScore = _score;
        if (_settings) _settings->SetInt(kBestScoreKey, _score);
        SetLabel(finishMenuBestScoreOutput, "New Best!");
    }
    ShowScore();
}

void LevelMgr::ShowScore() {
    const std::string text = std::to_string(_score);
    SetLabel(startMenuScoreOutput, text);
    SetLabel(gameMenuScoreOutput, text);
    SetLabel(finishMenuScoreOutput, text);
}

}  // namespace spinfall
