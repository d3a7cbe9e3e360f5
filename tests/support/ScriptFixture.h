#pragma once

#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/InputScript.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "fakes/RecordingServices.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "scenes/GameScene.h"
#include "support/SceneFixture.h"
#include "ui/UIMgr.h"

namespace spinfall::testing {

// The real game scene, headless, played by an input script through the app's own per-frame input
// (RunInput): the script's touches, keys, taps and focus changes take the path a player's do.
class ScriptFixture : public SceneFixture {
protected:
    void Build(int storedLevel) {
        settings.SetInt(LevelMgr::kLevelKey, storedLevel);
        settings.SetImmediateKeys({LevelMgr::kLevelKey});
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::SceneLoader>(&manager);  // the settings menu's save reloads for real
        services.Set<engine::AdService>(&fakes.ads);
        services.Set<engine::LeaderboardService>(&fakes.leaderboard);
        Load([](engine::Scene& s) { BuildGameScene(s, GameSceneSettings{}); }, GameSceneSettings::kName);
        run = RunInput{};  // a new run: its clock starts at 0
        run.settings = &settings;
        Play("", 0.1);  // the scene's first frames
    }

    // Plays `script` (JSON lines; times are run time, counted from the start of the run like those of
    // a file given to --input, so a later script starts where the run stands) until the run clock
    // reaches `until` seconds. Returns the error that stopped the script, or "" when it played on.
    std::string Run(const std::string& script, double until) {
        std::istringstream in(script);
        std::string error;
        auto events = ParseInputScript(in, error);
        if (!events) return error;
        InputScriptPlayer player(std::move(*events));
        run.script = &player;
        while (run.clock() < until && error.empty()) {
            input.BeginFrame();
            if (!run.BeginFrame(manager, input, true, error)) break;
            const float dt = run.FrameTime(kFrameTime);
            manager.RunFrame(dt);
            run.EndFrame(dt);
        }
        run.script = nullptr;
        return error;
    }
    void Play(const std::string& script, double until) { ASSERT_EQ(Run(script, until), ""); }

    // Script lines for a finger that circles the centre counter-clockwise from `from` to `to` seconds
    // of run time, at `degreesPerSecond`, a third of the window's width out.
    static std::string Circle(double from, double to, double degreesPerSecond = 150) {
        std::string lines;
        const char* type = "down";
        double t = from;
        for (; t < to; t += 1.0 / 30) {
            const double a = (t - from) * degreesPerSecond * 0.017453292;
            Line(lines, t, type, 0.5 - 0.33 * std::sin(a), 0.5 - 0.33 * std::cos(a) * 1080 / 1920);
            type = "move";
        }
        Line(lines, t, "up", 0.5, 0.3);
        return lines;
    }
    static void Line(std::string& lines, double t, const char* type, double x, double y) {
        std::ostringstream line;
        line << "{\"t\":" << t << ",\"type\":\"" << type << "\",\"x\":" << x << ",\"y\":" << y << "}\n";
        lines += line.str();
    }

    GameSystem& gameSystem() { return *scene().FindWithTag("GameSystem")->GetComponent<GameSystem>(); }
    LevelMgr& levelMgr() { return *scene().FindWithTag("GameSystem")->GetComponent<LevelMgr>(); }
    UIMgr& uiMgr() { return *scene().FindWithTag("GameSystem")->GetComponent<UIMgr>(); }

    engine::MemorySettings settings;
    engine::Input input;
    engine::fakes::RecordingServices fakes;
    RunInput run;
};

}  // namespace spinfall::testing
