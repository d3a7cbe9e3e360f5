// Time to set up a level: the three mazes' walls from the catalogue (pure), and the whole level start
// in the real game scene (walls placed from the pools, the top maze's balls), for each kind of maze.
#include <benchmark/benchmark.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/LevelCatalogue.h"
#include "scenes/GameScene.h"

namespace {

// Levels of each kind at their largest parameters: hand-made 10, polar 50, square 51, triangle 52,
// hexagon 55 (every level from 45 on repeats its kind every 10 levels).
constexpr int kLevels[] = {10, 50, 51, 52, 55};

// Levels whose whole start in the scene is held to 2 ms: the first hexagon level (25), square levels
// (106) and a far polar level (100000), besides the kinds above.
constexpr int kWatchedLevels[] = {25, 106, 100000};

void BM_LevelLayout(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    size_t pieces = 0;
    int offset = 0;
    for (auto _ : state) {
        // Generated levels: later levels of the same kind and parameters, so the figure averages over seeds.
        const int l = spinfall::IsHandMadeLevel(level) ? level : level + 10 * (offset++ % 20);
        for (int sub = 0; sub < 3; ++sub) pieces += spinfall::GenerateLevelLayout(l, sub).pieces.size();
    }
    state.counters["pieces"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}

void BM_LevelStartInScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::MemorySettings settings;
    engine::Input input;
    input.SetScreenSize({1080, 1920});
    engine::ServiceRegistry services;
    services.Set<engine::Settings>(&settings);
    services.Set<engine::Input>(&input);
    engine::SceneManager scenes(services);
    spinfall::GameSceneSettings sceneSettings;
    sceneSettings.levelOverride = level;
    scenes.Register("Game", [&](engine::Scene& s) { spinfall::BuildGameScene(s, sceneSettings); });
    scenes.LoadSceneNow("Game");
    auto* gameMgr = scenes.current()->FindFirst<spinfall::GameMgr>();
    for (auto _ : state) gameMgr->Init();
}

void EveryKind(benchmark::internal::Benchmark* b) {
    for (int level : kLevels) b->Arg(level);
}

void Watched(benchmark::internal::Benchmark* b) {
    for (int level : kWatchedLevels) b->Arg(level);
}

}  // namespace

BENCHMARK(BM_LevelLayout)->ArgName("level")->Apply(EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStartInScene)
    ->ArgName("level")
    ->Apply(EveryKind)
    ->Apply(Watched)
    ->Unit(benchmark::kMillisecond);
