#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Settings;
class Text;
}  // namespace engine

namespace spinfall {

// The player's level, the sub-levels finished in it, the running score and the best score, shown in
// the menus' labels. "Level" and "BestScore" persist in the stored settings.
class LevelMgr : public engine::Component {
public:
    static constexpr const char* kLevelKey = "Level";
    static constexpr const char* kBestScoreKey = "BestScore";

    // Set with the scene.
    std::vector<engine::GameObject*> subLevelProgressPoints;  // one marker per sub-level
    engine::Text* levelOutput = nullptr;
    engine::Text* startMenuScoreOutput = nullptr;
    engine::Text* gameMenuScoreOutput = nullptr;
    engine::Text* finishMenuHeaderOutput = nullptr;  // "Level 7 complete!" for the level in play
    engine::Text* finishMenuScoreOutput = nullptr;
    engine::Text* finishMenuBestScoreOutput = nullptr;
    std::optional<int32_t> levelOverride;  // play this level instead of the stored one (--level)

    // Start of a level: shows the level and clears the progress; the score runs on. What the score,
    // the best score and its label were here is kept for RestoreLevelStart.
    void Init();
    // A restart of the level in play: the score, the best score (stored too) and the best-score label
    // go back to what they were when the level started, so replaying a level never inflates them.
    void RestoreLevelStart();
    int32_t GetLevel() const { return _level; }
    // Moves on one level and stores it at once, so quitting on the finish menu resumes there.
    void IncLevel();
    int32_t GetProgress() const { return _progress; }
    void IncProgress() { ++_progress; }
    // Adds to the score, saturating at the int range (very high levels give huge bonuses).
    void AddScore(int64_t value);
    int32_t GetScore() const { return _score; }
    int64_t GetBestScore() const { return _bestScore; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowScore();

    engine::Settings* _settings = nullptr;
    int32_t _level = 1;
    int32_t _progress = 0;
    int32_t _score = 0;
    int32_t _bestScore = 0;
    int32_t _levelStartScore = 0;
    int32_t _levelStartBestScore = 0;
    std::string _levelStartBestLabel;
};

}  // namespace spinfall
