// Time of each maze generator for the largest parameter sets the game uses. The seed changes with every
// iteration, so the figures average over the number of search attempts that different mazes need.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/random/Random.h"
#include "generators/MazeGraph.h"

namespace {

using spinfall::MazeGraph;

template <typename Generate>
void RunSeeded(benchmark::State& state, Generate generate) {
    int32_t seed = 0;
    size_t walls = 0;
    for (auto _ : state) {
        engine::Random::InitState(seed++);
        MazeGraph graph;
        const auto commands = generate(graph, seed % 2 == 0);
        walls += commands.size();
        benchmark::DoNotOptimize(commands.data());
    }
    state.counters["walls"] =
        benchmark::Counter(static_cast<double>(walls), benchmark::Counter::kAvgIterations);
}

void BM_PolarDeadEnds5x10(benchmark::State& state) {
    RunSeeded(state, [](MazeGraph& g, bool clean) { return g.GenerateBasic(5, 10, clean, 40, true); });
}
void BM_Polar5x10(benchmark::State& state) {
    RunSeeded(state, [](MazeGraph& g, bool clean) { return g.GenerateBasic(5, 10, clean, 40, false); });
}
void BM_Square11(benchmark::State& state) {
    RunSeeded(state, [](MazeGraph& g, bool clean) { return g.GenerateSquare(11, 3, clean, 30, true); });
}
void BM_Triangle11(benchmark::State& state) {
    RunSeeded(state, [](MazeGraph& g, bool clean) { return g.GenerateTriangle(11, clean, 40, true); });
}
void BM_Hexa9(benchmark::State& state) {
    RunSeeded(state, [](MazeGraph& g, bool clean) { return g.GenerateHexa(9, clean, 35, true); });
}

BENCHMARK(BM_PolarDeadEnds5x10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polar5x10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Square11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Triangle11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hexa9)->Unit(benchmark::kMicrosecond);

}  // namespace
