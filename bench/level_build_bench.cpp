// Time to set up a level: the three mazes' walls from the catalogue (pure), and the whole level start
// in the real game scene (walls placed from the pools, the top maze's balls), for each kind of maze.
//
// `BM_LevelLayoutAt` and `BM_LevelStartInScene` take one fixed level per figure, over every level that
// the set-up budget (2 ms) is checked at: every hexagon level from 55 to 245 (the costliest kind), the
// first sixty levels, 99 to 110, 250 and a few far ones. `--benchmark_filter=/level:95$` picks one.
#include <benchmark/benchmark.h>

#include <vector>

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

std::vector<int> CheckedLevels() {
    std::vector<int> levels;
    for (int level = 55; level <= 245; level += 10) levels.push_back(level);
    for (int level = 1; level <= 60; ++level) {
        if (level < 55 || level % 10 != 5) levels.push_back(level);
    }
    for (int level = 99; level <= 110; ++level) {
        if (level != 105) levels.push_back(level);
    }
    for (int level : {250, 1000, 100000}) levels.push_back(level);
    return levels;
}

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

// The three mazes of one level, as the game builds them.
void BM_LevelLayoutAt(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    size_t pieces = 0;
    for (auto _ : state) {
        for (int sub = 0; sub < 3; ++sub) pieces += spinfall::GenerateLevelLayout(level, sub).pieces.size();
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
    const bool prepared = state.range(1) != 0;
    for (auto _ : state) {
        if (prepared) {
            // As the game does while the finish card shows, a frame for each maze.
            state.PauseTiming();
            for (int sub = 0; sub < spinfall::GameMgr::kMazeCount; ++sub) spinfall::PrepareLevelLayout(level, sub);
            state.ResumeTiming();
        }
        gameMgr->Init();
    }
}

void EveryKind(benchmark::internal::Benchmark* b) {
    for (int level : kLevels) b->Arg(level);
}

void Checked(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels()) b->Arg(level);
}

// The level start with its mazes built afresh (a level chosen in the settings, the first of a run)
// and built ahead while the finish card showed (the next level).
void CheckedStarts(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels())
        for (int prepared : {0, 1}) b->Args({level, prepared});
}

}  // namespace

BENCHMARK(BM_LevelLayout)->ArgName("level")->Apply(EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLayoutAt)->ArgName("level")->Apply(Checked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStartInScene)->ArgNames({"level", "prepared"})->Apply(CheckedStarts)->Unit(benchmark::kMillisecond);
