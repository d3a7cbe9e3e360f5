// Cost of drawing a busy game frame like level 106's: 500 balls and 800 wall pieces, with a camera and a
// light, in a real window of the game's size, 540 x 960 (SPINFALL_BENCH_WINDOW=WxH sets another, e.g.
// 1080x2340 for a phone). Run under Xvfb on machines without a display; skipped when no window can be
// opened. Each benchmark runs with balls drawn as sphere impostors (the game's way) and as icosphere
// meshes of 2 and 3 subdivisions (3 was the game's way before impostors), so one run gives the ratio.
#include <SDL_opengl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

struct Fixture {
    Fixture() {
        WindowSettings settings;
        settings.vsync = false;
        if (const char* size = std::getenv("SPINFALL_BENCH_WINDOW"))
            std::sscanf(size, "%dx%d", &settings.width, &settings.height);
        window = Window::Open(settings, error);
        if (!window) return;
        GameObject& camera = scene.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 5, -60});
        camera.AddComponent<Camera>().fieldOfView = 30;
        scene.CreateObject("Light").transform().SetRotation(Euler(50, -30, 0));
        scene.objects().back()->AddComponent<DirectionalLight>();
        for (int i = 0; i < 800; ++i) {  // wall pieces on rings of radius 5 to 17
            const float angle = static_cast<float>(i) * 7.3f, radius = 5.0f + static_cast<float>(i % 13);
            GameObject& wall = scene.CreateObject("Wall");
            wall.transform().SetPosition(
                {radius * std::sin(angle * kDeg2Rad), radius * std::cos(angle * kDeg2Rad), 0});
            wall.transform().SetRotation(Euler(0, 0, -angle));
            wall.transform().SetLocalScale({1.5f, 0.4f, 5});
            wall.AddComponent<MeshRenderer>(MeshKind::kBox, HSVToRGB(0.6f, 0.5f, 0.9f));
        }
        for (int i = 0; i < 500; ++i) {  // balls packed in the middle
            GameObject& ball = scene.CreateObject("Ball");
            ball.transform().SetPosition({static_cast<float>(i % 20) * 0.6f - 6,
                                          static_cast<float>(i / 20 % 25) * 0.6f - 7,
                                          static_cast<float>(i % 3)});
            ball.transform().SetLocalScale(glm::vec3(0.6f));
            ball.AddComponent<MeshRenderer>(MeshKind::kSphere, HSVToRGB(static_cast<float>(i) / 500, 1, 1));
        }
    }
    // A renderer drawing balls as impostors (sphereSubdivisions 0) or as icosphere meshes of the given
    // subdivisions; nullptr (see error) when none can be made.
    Renderer* RendererFor(int sphereSubdivisions) {
        if (!window) return nullptr;
        auto& renderer = renderers[sphereSubdivisions];
        if (!renderer) {
            RendererSettings settings;
            settings.sphereImpostors = sphereSubdivisions == 0;
            if (sphereSubdivisions > 0) settings.sphereSubdivisions = sphereSubdivisions;
            renderer = Renderer::Create(*window, error, settings);
        }
        return renderer.get();
    }

    std::string error;
    std::unique_ptr<Window> window;
    std::map<int, std::unique_ptr<Renderer>> renderers;
    Time time;
    ServiceRegistry services;
    Scene scene{"Bench", time, services};
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The renderer for the benchmark's argument (0: impostors, else mesh subdivisions), or none with the
// benchmark skipped.
Renderer* RendererOrSkip(Fixture& f, benchmark::State& state) {
    Renderer* renderer = f.RendererFor(static_cast<int>(state.range(0)));
    if (!renderer) state.SkipWithError(("no window: " + f.error).c_str());
    return renderer;
}

// The main thread's time to gather the scene and submit one frame (the GL may still be drawing). The
// argument is how balls are drawn: 0 as impostors (no mesh), else as meshes of that many subdivisions.
void BM_RenderSubmission(benchmark::State& state) {
    Fixture& f = Shared();
    Renderer* renderer = RendererOrSkip(f, state);
    if (!renderer) return;
    for (auto _ : state) {
        renderer->Render(f.scene);
        state.PauseTiming();
        glFinish();  // keep the GL's queue from growing across iterations
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = renderer->lastFrameStats().drawCalls;
}
BENCHMARK(BM_RenderSubmission)
    ->ArgName("meshSubdivisions")
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// The whole frame until the GL has finished it (on llvmpipe this is software rasterisation).
void BM_RenderFrameFinished(benchmark::State& state) {
    Fixture& f = Shared();
    Renderer* renderer = RendererOrSkip(f, state);
    if (!renderer) return;
    for (auto _ : state) {
        renderer->Render(f.scene);
        glFinish();
    }
}
BENCHMARK(BM_RenderFrameFinished)
    ->ArgName("meshSubdivisions")
    ->Arg(0)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with the balls hidden: the floor under the balls' share (walls, clear, resolve, copy).
void BM_RenderFrameWithoutBalls(benchmark::State& state) {
    Fixture& f = Shared();
    Renderer* renderer = RendererOrSkip(f, state);
    if (!renderer) return;
    auto showBalls = [&](bool shown) {
        for (const auto& object : f.scene.objects())
            if (object->name() == "Ball") object->GetComponent<MeshRenderer>()->visible = shown;
    };
    showBalls(false);
    for (auto _ : state) {
        renderer->Render(f.scene);
        glFinish();
    }
    showBalls(true);
}
BENCHMARK(BM_RenderFrameWithoutBalls)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
