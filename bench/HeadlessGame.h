#pragma once

#include <cstdint>
#include <string>

#include "app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "scenes/GameScene.h"

// The real game scene, headless on a 1080x1920 screen, with the services the app gives it, played
// frame by frame through the app's own input path (RunInput): the benchmarks that time real play.
struct HeadlessGame {
    engine::ServiceRegistry services;
    engine::SceneManager manager{services};
    engine::MemorySettings settings;
    engine::Input input;

    explicit HeadlessGame(spinfall::GameSceneSettings game) {
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::SceneLoader>(&manager);
        manager.Register(spinfall::GameSceneSettings::kName,
                         [game](engine::Scene& s) { spinfall::BuildGameScene(s, game); });
        manager.LoadSceneNow(spinfall::GameSceneSettings::kName);
    }

    // One frame of dt seconds; false, with the error, when the run cannot go on.
    bool Frame(spinfall::RunInput& run, float dt, std::string& error) {
        input.BeginFrame();
        if (!run.BeginFrame(manager, input, true, error)) return false;
        manager.RunFrame(dt);
        run.EndFrame(dt);
        return true;
    }
};
