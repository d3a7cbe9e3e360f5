// The hint's planning, in the real game scene played headless by the hint player (--hint-player's
// player, through the app's own input): every slice of the planning that a frame runs (a maze's map,
// a leg's plan) is timed. Reports the slices run, the longest, the 99th percentile and the budget
// (ms of wall time) and the hints asked; the run fails when a slice overran its budget.
//
// Arguments: the level, the seconds of play.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "app/HintPlayer.h"
#include "planner/HintPlanner.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

void BM_HintPlanningSlices(benchmark::State& state) {
    for (auto _ : state) {
        spinfall::GameSceneSettings game;
        game.levelOverride = static_cast<int32_t>(state.range(0));
        std::vector<double> slices;
        game.onBuilt = [&slices](engine::Scene& s) {
            s.FindFirst<spinfall::HintPlanner>()->sliceLog = &slices;
        };
        HeadlessGame headless(game);

        spinfall::HintPlayer player;
        spinfall::RunInput run;
        run.hintPlayer = &player;
        std::string error;
        while (run.clock() < static_cast<double>(state.range(1))) {
            if (!headless.Frame(run, kFrameTime, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        std::sort(slices.begin(), slices.end());
        const double longest = slices.empty() ? 0 : slices.back();
        state.counters["slices"] = static_cast<double>(slices.size());
        state.counters["longest_ms"] = longest * 1e3;
        state.counters["p99_ms"] =
            slices.empty() ? 0
                           : slices[static_cast<size_t>(0.99 * static_cast<double>(slices.size() - 1))] * 1e3;
        state.counters["budget_ms"] = spinfall::HintPlanner::kSliceSeconds * 1e3;
        state.counters["hints"] = player.hintsAsked();
        if (longest > spinfall::HintPlanner::kSliceSeconds) {
            const std::string overrun = "a slice took " + std::to_string(longest * 1e3) + " ms";
            state.SkipWithError(overrun.c_str());
        }
    }
}

}  // namespace

// A generated level of 120 balls, a triangle board of level 42 and a maze of 480 balls.
BENCHMARK(BM_HintPlanningSlices)
    ->Args({8, 90})
    ->Args({42, 90})
    ->Args({106, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
