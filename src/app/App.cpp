#include "app/App.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"

namespace spinfall {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;

int RunHeadless(engine::SceneManager& scenes, const AppOptions& options) {
    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames; ++i) scenes.RunFrame(kHeadlessFrameTime);
    return 0;
}

}  // namespace

int RunApp(const AppOptions& options) {
    engine::ServiceRegistry services;
    services.Set<const AppOptions>(&options);
    engine::SceneManager scenes(services);
    scenes.Register("Empty", [](engine::Scene&) {});
    scenes.LoadSceneNow("Empty");
    if (options.headless) return RunHeadless(scenes, options);
    engine::LogError("the windowed game is not available in this build yet; run with --headless");
    return 1;
}

}  // namespace spinfall
