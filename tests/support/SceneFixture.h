#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"

namespace spinfall::testing {

// Runs the real frame loop headless with a fixed frame time. Register the services a test needs in
// `services` before Load().
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Builds a scene with the given builder and begins it.
    engine::Scene& Load(std::function<void(engine::Scene&)> builder, const std::string& name = "Test") {
        manager.Register(name, std::move(builder));
        manager.LoadSceneNow(name);
        return *manager.current();
    }

    void StepFrames(int n, float frameTime = kFrameTime) {
        for (int i = 0; i < n; ++i) manager.RunFrame(frameTime);
    }
    void StepSeconds(float seconds, float frameTime = kFrameTime) {
        StepFrames(static_cast<int>(seconds / frameTime + 0.5f), frameTime);
    }

    engine::Scene& scene() { return *manager.current(); }
    const engine::Time& time() const { return manager.time(); }

    engine::ServiceRegistry services;
    engine::SceneManager manager{services};
};

}  // namespace spinfall::testing
