// Frames of the real game scene, headless, played by a scripted finger through the app's own input
// (RunInput and an input script): a finger circling the centre with a reversal every second, as a
// player flicking the maze to and fro. After a few seconds of warm-up, reports per frame the CPU time
// (median, p99, ms) and the heap allocations (operator new of the whole process: `allocs` per frame
// on average, `max_allocs` in the worst frame), and per 0.02 s physics step its CPU time.
//
// Argument: the level.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "app/InputScript.h"

namespace alloc_count {
uint64_t news = 0;
}  // namespace alloc_count

void* operator new(std::size_t size) {
    ++alloc_count::news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++alloc_count::news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// A finger circling the centre at 200 degrees a second, turning back every second, for `seconds`.
std::string FlickingFinger(double seconds) {
    std::ostringstream script;
    double angle = 0;
    for (double t = 0.2; t < seconds; t += kFrameTime) {
        const double direction = static_cast<int>(t) % 2 == 0 ? 1 : -1;
        angle += direction * 200 * kFrameTime * 0.017453292;
        script << "{\"t\":" << t << ",\"type\":\"" << (t == 0.2 ? "down" : "move")
               << "\",\"x\":" << 0.5 - 0.3 * std::sin(angle) << ",\"y\":" << 0.5 - 0.17 * std::cos(angle)
               << "}\n";
    }
    return script.str();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void BM_GameFrame(benchmark::State& state) {
    constexpr double kWarmUpSeconds = 5, kSeconds = 25;
    for (auto _ : state) {
        spinfall::GameSceneSettings game;
        game.levelOverride = static_cast<int32_t>(state.range(0));
        HeadlessGame headless(game);

        std::istringstream in(FlickingFinger(kSeconds));
        std::string error;
        auto events = spinfall::ParseInputScript(in, error);
        if (!events) {
            state.SkipWithError(error.c_str());
            return;
        }
        spinfall::InputScriptPlayer player(std::move(*events));
        spinfall::RunInput run;
        run.script = &player;

        // Room for every frame's figures before the first: the bench's own lists must not count.
        const auto frames = static_cast<size_t>(kSeconds / kFrameTime) + 16;
        std::vector<double> frameMs;
        std::vector<uint64_t> frameAllocs;
        frameMs.reserve(frames);
        frameAllocs.reserve(frames);
        while (run.clock() < kSeconds) {
            const uint64_t news = alloc_count::news;
            const double start = CpuMs();
            if (!headless.Frame(run, kFrameTime, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            if (run.clock() < kWarmUpSeconds) continue;
            frameMs.push_back(CpuMs() - start);
            frameAllocs.push_back(alloc_count::news - news);
        }
        double allocs = 0;
        for (const uint64_t a : frameAllocs) allocs += static_cast<double>(a);
        state.counters["frame_median_ms"] = Percentile(frameMs, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
        state.counters["allocs"] = allocs / static_cast<double>(std::max<size_t>(frameAllocs.size(), 1));
        state.counters["max_allocs"] =
            static_cast<double>(*std::max_element(frameAllocs.begin(), frameAllocs.end()));
    }
}

}  // namespace

BENCHMARK(BM_GameFrame)->Arg(1)->Arg(106)->Iterations(1)->Unit(benchmark::kMillisecond);
