// Time to set up a level: the three mazes' walls from the catalogue (pure), and the whole level start
// in the real game scene (walls placed from the pools, the top maze's balls), for each kind of maze.
//
// `BM_LevelLayoutAt`, `BM_LevelStartInScene` and `BM_LevelStartWorstFrame` take one fixed level per
// figure, over every level that the set-up budget (2 ms a frame) is checked at: every hexagon level
// from 55 to 245 (the costliest kind), the first sixty levels, 99 to 110, 250 and a few far ones.
// `--benchmark_filter=/level:95/` picks one. `BM_LevelStartWorstFrame` is the budget's figure: the
// costliest frame of level building along each way a level starts. `BM_StartupScene` and
// `BM_GameSceneLoad` give what the level start adds to the start-up before the first frame, and the
// cost of the frame that loads the game scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/services/ConsentRegionService.h"
#include "engine/storage/Settings.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/LevelCatalogue.h"
#include "scenes/GameScene.h"
#include "scenes/StartupScene.h"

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
        spinfall::ForgetPreparedLayouts();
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
        spinfall::ForgetPreparedLayouts();  // built afresh, not handed out as the last iteration kept them
        for (int sub = 0; sub < 3; ++sub) pieces += spinfall::GenerateLevelLayout(level, sub).pieces.size();
    }
    state.counters["pieces"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}

// One maze built ahead of time, as a frame of the level's set-up builds it.
void BM_PrepareMaze(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int sub = static_cast<int>(state.range(1));
    for (auto _ : state) spinfall::PrepareLevelLayout(level, sub);
}

// The game scene of a level, built once as the game builds it.
struct GameSceneRig {
    explicit GameSceneRig(int level) : scenes(services) {
        input.SetScreenSize({1080, 1920});
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        sceneSettings.levelOverride = level;
        scenes.Register("Game", [this](engine::Scene& s) { spinfall::BuildGameScene(s, sceneSettings); });
        scenes.LoadSceneNow("Game");
        gameMgr = scenes.current()->FindFirst<spinfall::GameMgr>();
    }
    engine::MemorySettings settings;
    engine::Input input;
    engine::ServiceRegistry services;
    engine::SceneManager scenes;
    spinfall::GameSceneSettings sceneSettings;
    spinfall::GameMgr* gameMgr = nullptr;
};

void BM_LevelStartInScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    GameSceneRig rig(level);
    const bool prepared = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        spinfall::ForgetPreparedLayouts();
        // As the game does before a level starts, a frame for each maze.
        if (prepared) while (spinfall::PrepareLevelStep(level)) {}
        state.ResumeTiming();
        rig.gameMgr->Init();
    }
}

// The ways a level starts, each measured by its costliest frame of level building.
enum Path {
    kNothingPrepared = 0,  // GameMgr::Init builds the three mazes (no way of starting does this now)
    kPreparedAhead = 1,    // the finish card and "Play this level": PrepareLevelStep a frame until it
                           // is done (the worker builds meanwhile), then GameMgr::Init
    kRestart = 2,          // the level in play started again: GameMgr::Init finds its mazes built
};
constexpr auto kRestOfFrame = std::chrono::milliseconds(2);

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Manual time: each iteration's figure is the worst of its frames. The first level of a process is
// set up by the start-up gate before the first frame (BM_StartupScene) and then starts as a restart does.
void BM_LevelStartWorstFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto path = static_cast<Path>(state.range(1));
    GameSceneRig rig(level);
    int frames = 0;
    for (auto _ : state) {
        double worst = 0;
        if (path != kRestart) spinfall::ForgetPreparedLayouts();
        if (path == kPreparedAhead) {
            for (;;) {
                const auto start = std::chrono::steady_clock::now();
                const bool working = spinfall::PrepareLevelStep(level);
                worst = std::max(worst, Seconds(start));
                ++frames;
                if (!working) break;
                std::this_thread::sleep_for(kRestOfFrame);  // the frame's other work; the worker builds
            }
        }
        const auto start = std::chrono::steady_clock::now();
        rig.gameMgr->Init();
        worst = std::max(worst, Seconds(start));
        ++frames;
        state.SetIterationTime(worst);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// The start-up scene as the game builds it before the first frame, its gate building the stored
// level's three mazes; a region service that is never ticked keeps the gate waiting.
void BM_StartupScene(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    engine::MemorySettings settings;
    settings.SetInt(spinfall::LevelMgr::kLevelKey, level);
    engine::LocalConsentRegionService region;
    engine::ServiceRegistry services;
    services.Set<engine::Settings>(&settings);
    services.Set<engine::ConsentRegionService>(&region);
    engine::SceneManager scenes(services);
    services.Set<engine::SceneLoader>(&scenes);
    scenes.Register(spinfall::StartupSceneSettings::kName,
                    [](engine::Scene& s) { spinfall::BuildStartupScene(s, {}); });
    for (auto _ : state) {
        state.PauseTiming();
        spinfall::ForgetPreparedLayouts();
        state.ResumeTiming();
        scenes.LoadSceneNow(spinfall::StartupSceneSettings::kName);
    }
}

// The frame that loads the game scene ("Play this level", the first scene after the start-up
// screen): the whole scene is built, its level's mazes already prepared.
void BM_GameSceneLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    GameSceneRig rig(level);
    for (auto _ : state) {
        state.PauseTiming();
        while (spinfall::PrepareLevelStep(level)) {}
        state.ResumeTiming();
        rig.scenes.LoadSceneNow("Game");
    }
}

void EveryKind(benchmark::internal::Benchmark* b) {
    for (int level : kLevels) b->Arg(level);
}

void Checked(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels()) b->Arg(level);
}

// The level start with its mazes built afresh (GameMgr::Init builds them) and built ahead, one a
// frame (the finish card, "Play this level", the start-up gate).
void CheckedStarts(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels())
        for (int prepared : {0, 1}) b->Args({level, prepared});
}

void CheckedPaths(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels())
        for (int path : {kNothingPrepared, kPreparedAhead, kRestart}) b->Args({level, path});
}

void CheckedMazes(benchmark::internal::Benchmark* b) {
    for (int level : CheckedLevels())
        for (int sub = 0; sub < spinfall::GameMgr::kMazeCount; ++sub) b->Args({level, sub});
}

void FewLevels(benchmark::internal::Benchmark* b) {
    for (int level : {1, 55, 95, 106, 245}) b->Arg(level);
}

}  // namespace

BENCHMARK(BM_LevelLayout)->ArgName("level")->Apply(EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLayoutAt)->ArgName("level")->Apply(Checked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStartInScene)->ArgNames({"level", "prepared"})->Apply(CheckedStarts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareMaze)->ArgNames({"level", "sub"})->Apply(CheckedMazes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelStartWorstFrame)
    ->ArgNames({"level", "path"})
    ->Apply(CheckedPaths)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupScene)->ArgName("level")->Apply(FewLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneLoad)->ArgName("level")->Apply(FewLevels)->Unit(benchmark::kMillisecond);
