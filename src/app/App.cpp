#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/HintPlayer.h"
#include "app/InputScript.h"
#include "app/PhysicsStats.h"
#include "app/PlayRecorder.h"
#include "app/ShowScreen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/render/FrameRate.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/services/AdService.h"
#include "engine/services/ConsentRegionService.h"
#include "engine/services/LeaderboardService.h"
#include "engine/storage/OutputPath.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "scenes/ConsentScene.h"
#include "scenes/GameScene.h"
#include "scenes/SandboxScene.h"
#include "scenes/StartupScene.h"

#ifdef __EMSCRIPTEN__
#include "app/WebState.h"
#include "engine/platform/Web.h"
#endif

namespace spinfall {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultScreenshotFrames = 90;
constexpr int kScreenWaitFrames = 1200;
constexpr glm::ivec2 kHeadlessScreen{1080, 1920};

double Seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The app's long-lived services: they outlive every scene.
struct Platform {
    explicit Platform(const AppOptions& options)
        : settings(options.dataDir.empty() ? engine::DefaultDataDir()
                                           : std::filesystem::path(options.dataDir)),
          ads(settings),
          leaderboard(settings) {
        settings.SetImmediateKeys({LevelMgr::kLevelKey});
        // A run that plays a chosen level leaves the stored progress alone; the best score still counts.
        if (options.level) settings.SetMemoryOnlyKeys({LevelMgr::kLevelKey});
        input.isDevRun = options.dev;
    }

    void Register(engine::ServiceRegistry& services, const AppOptions& options) {
        services.Set<const AppOptions>(&options);
        services.Set<engine::Settings>(&settings);
        services.Set<engine::Input>(&input);
        services.Set<engine::AdService>(&ads);
        services.Set<engine::LeaderboardService>(&leaderboard);
        services.Set<engine::ConsentRegionService>(&consentRegion);
        services.Set<engine::FrameRateTarget>(&frameRate);
    }

    void Tick(double now) {
        settings.Tick(now);
        ads.Tick(now);
        leaderboard.Tick(now);
        consentRegion.Tick(now);
    }

    engine::FileSettings settings;
    engine::Input input;
    engine::LocalAdService ads;
    engine::LocalLeaderboardService leaderboard;
    engine::LocalConsentRegionService consentRegion;
    engine::FrameRateTarget frameRate;
};

// Hands the frame's pointer and typing to the scene's UI: the first touch, or the mouse when no
// finger is down (mouse clicks also arrive as touches on desktop). Typing goes in the order it came,
// every key counted.
void FeedUi(engine::Scene& scene, const engine::Input& input) {
    auto* ui = scene.FindSystem<engine::UiSystem>();
    if (!ui) return;
    ui->SetScreenSize({static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())});
    if (input.touchCount() > 0) {
        const engine::Touch& touch = input.GetTouch(0);
        ui->HandlePointer(touch.position, touch.phase != engine::TouchPhase::kEnded);
    } else {
        ui->HandlePointer(input.mousePosition(), input.GetMouseButton(0));
    }
    for (const engine::TypedInput& typed : input.typing()) {
        switch (typed.kind) {
            case engine::TypedInput::Kind::kText:
                ui->HandleTextInput(typed.text);
                break;
            case engine::TypedInput::Kind::kBackspace:
                ui->HandleKey(engine::EditKey::kBackspace);
                break;
            case engine::TypedInput::Kind::kEnter:
                ui->HandleKey(engine::EditKey::kEnter);
                break;
        }
    }
}

}  // namespace

bool RunInput::BeginFrame(engine::SceneManager& scenes, engine::Input& input, bool windowFocused,
                          std::string& error) {
    // 1. The script's events that are due, and the focus (the window's and the script's).
    if (script && !script->Feed(_clock, input, *scenes.current(), error)) return false;
    if (hintPlayer) hintPlayer->Feed(*scenes.current(), input, scenes.time().time);
    const bool focused = windowFocused && (!script || script->focused());
    const bool wasFocused = input.focused();
    if (!focused && wasFocused) input.ReleaseAll();
    input.SetFocused(focused);
    // 2. What the player did, for the recording.
    if (recorder) recorder->Record(_clock, input);

    // 3. Losing focus or going to the background saves what is unsaved and pauses. The game scene
    // shows its pause card then and stays paused until the player resumes from it (Escape or the
    // back button opens and closes it too); other scenes resume with the focus.
    auto* const game = scenes.current()->FindFirst<GameSystem>();
    if (!focused && wasFocused) {
        if (settings) settings->Flush();
        if (game) game->Pause();
    }
    if (game && (input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK))) game->HandleBack();
    // 4. The pointer and the typing to the UI; its buttons may pause, resume or quit.
    FeedUi(*scenes.current(), input);
    scenes.SetPaused(!focused || (game && game->isPaused()));
    return true;
}

float RunInput::FrameTime(float fallback) {
    if (script)
        if (const std::optional<float> recorded = script->NextFrameTime()) return *recorded;
    return fallback;
}

namespace {

void RegisterScenes(engine::SceneManager& scenes, const AppOptions& options, PlayRecorder* recorder) {
    // The scenes that play measure their physics when asked (whichever scene the gate leads to).
    const auto measure = [stats = options.physicsStats](engine::Scene& scene) {
        if (stats) scene.CreateObject("PhysicsStats").AddComponent<PhysicsStats>();
    };
    GameSceneSettings game;
    game.levelOverride = options.level;
    game.autoplay = options.autoplay;
    game.ballSeed = options.ballSeed;
    if (recorder) game.onBuilt = [recorder](engine::Scene& scene) { recorder->Attach(scene); };
    // --level plays that level in the first game scene only: a reload (the settings menu's save) plays
    // the stored level that the player chose. --screen opens its screen in that first game scene.
    scenes.Register(GameSceneSettings::kName,
                    [game, measure, screen = options.screen](engine::Scene& scene) mutable {
                        BuildGameScene(scene, game);
                        measure(scene);
                        if (!screen.empty())
                            scene.CreateObject("Show Screen").AddComponent<ShowScreen>().screen = screen;
                        game.levelOverride.reset();
                        screen.clear();
                    });
    scenes.Register(kSandboxSceneName, [measure](engine::Scene& scene) {
        BuildSandboxScene(scene);
        measure(scene);
    });
    StartupSceneSettings startup;
    startup.levelOverride = options.level;  // the gate builds the first level's mazes ahead
    scenes.Register(StartupSceneSettings::kName,
                    [startup](engine::Scene& scene) { BuildStartupScene(scene, startup); });
    ConsentSceneSettings consent;
    if (options.autoplay || options.hintPlayer) consent.autoSkipSeconds = 1.0f;
    scenes.Register(ConsentSceneSettings::kName,
                    [consent](engine::Scene& scene) { BuildConsentScene(scene, consent); });
}

// Whether a run that plays a range of levels has played them all.
bool Done(const PlayRecorder* recorder) {
    return recorder && recorder->finished();
}

int RunHeadless(engine::SceneManager& scenes, Platform& platform, const AppOptions& options,
                const PlayRecorder* recorder, RunInput& run) {
    // A run over a range of levels lasts until they are played; each maze is given up after
    // PlayRecorder's stuck time, so this bound is never the one that ends a sound run. A script
    // plays to its last event and a second beyond.
    const int rangeFrames =
        options.lastLevel ? (*options.lastLevel - options.level.value_or(1) + 1) * 3 * 130 * 60 : 0;
    const int scriptFrames =
        run.script ? static_cast<int>((run.script->endTime() + 1.0) / kHeadlessFrameTime) + 1 : 0;
    const int frames = options.frames.value_or(
        options.lastLevel ? rangeFrames : std::max(kDefaultHeadlessFrames, scriptFrames));
    platform.input.SetScreenSize(kHeadlessScreen);
    std::string error;
    for (int i = 0; i < frames && !Done(recorder) && !engine::Window::quitRequested(); ++i) {
        platform.input.BeginFrame();
        if (!run.BeginFrame(scenes, platform.input, true, error)) {
            engine::LogError(error);
            return 1;
        }
        const float dt = run.FrameTime(kHeadlessFrameTime);
        scenes.RunFrame(dt);
        run.EndFrame(dt);
        platform.Tick(scenes.time().time);
    }
    return 0;
}

int RunWindowed(engine::SceneManager& scenes, Platform& platform, const AppOptions& options,
                const PlayRecorder* recorder, RunInput& run) {
    const bool screenshot = !options.screenshot.empty();
    std::string error;
    engine::WindowSettings windowSettings;
    windowSettings.allowOffscreen = screenshot || options.frames.has_value();
    if (options.windowWidth > 0) windowSettings.width = options.windowWidth;
    if (options.windowHeight > 0) windowSettings.height = options.windowHeight;
    auto window = engine::Window::Open(windowSettings, error);
    if (!window) {
        engine::LogError("cannot open the game window: " + error +
                         "; the game needs a display (try --headless)");
        return 1;
    }
    auto renderer = engine::Renderer::Create(*window, error);
    if (!renderer) {
        engine::LogError("cannot start the renderer: " + error);
        return 1;
    }

    const int frames = options.frames.value_or(screenshot ? kDefaultScreenshotFrames : 0);
    // Screenshots and frame budgets run at a fixed frame time, so the same command shows the same frame.
    const bool fixedStep = frames > 0;
    double last = Seconds();
    // A screenshot of a screen asked for (--screen) counts its default frames from the frame that
    // screen is on (the finish screen takes a few seconds to come), within kScreenWaitFrames.
    int waitedForScreen = 0;
    const auto waitForScreen = [&] {
        if (options.frames || !screenshot || waitedForScreen >= kScreenWaitFrames) return false;
        const auto* show = scenes.current()->FindFirst<ShowScreen>();
        return show && !show->shown();
    };
    for (int frame = 0; (frames == 0 || frame < frames) && !Done(recorder); ++frame) {
        if (waitForScreen()) {
            ++waitedForScreen;
            --frame;
        }
        // Input: the window's events, the script's, the focus and what they do to the game.
        if (!window->PollEvents(platform.input)) break;
        const double now = Seconds();
        std::string error;
        if (!run.BeginFrame(scenes, platform.input, window->hasFocus(), error)) {
            engine::LogError(error);
            return 1;
        }
        const float dt = run.FrameTime(fixedStep ? kHeadlessFrameTime : static_cast<float>(now - last));
        last = now;
        // A real-time run records its frames' lengths, so that its replay steps the same frames.
        if (!fixedStep && run.recorder) run.recorder->RecordFrame(run.clock(), dt);

        // Simulate, then present.
        engine::UiDrawList ui;
        scenes.RunFrame(dt, [&](engine::Scene& scene) {
            if (auto* system = scene.FindSystem<engine::UiSystem>()) {
                const glm::vec2 size = window->drawableSize();
                ui = system->BuildDrawList(size);
            }
            renderer->Render(scene, &ui);
        });
        run.EndFrame(dt);
        platform.Tick(now);
        if (screenshot && frame + 1 == frames) break;
        window->Swap();
        // Without vsync (or with a faster display) hold the frame rate at the target.
        if (!fixedStep) {
            const double spent = Seconds() - now;
            const double target = platform.frameRate.FrameSeconds();
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }

    if (screenshot && !engine::WriteScreenshot(*renderer, options.screenshot)) return 1;
    return 0;
}

// Every file the run will write is checked before anything starts, so that a typo in a folder name
// fails at once rather than after an hour of play: the name must hold a regular file or nothing,
// and a file must be creatable in its folder. False after logging the first that fails.
bool CheckOutputPaths(const AppOptions& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--report", &options.report},
        {"--ball-trace", &options.ballTrace},
        {"--screenshot", &options.screenshot},
        {"--record-input", &options.recordInput},
    };
    for (const auto& [option, path] : outputs) {
        std::string error;
        if (!path->empty() && !engine::CheckOutputPath(*path, error)) {
            engine::LogError(std::string(option) + ": " + error);
            return false;
        }
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser's frame loop: the page calls the frame once per display refresh and this never returns
// (the caller's objects stay alive for the page's life). The page's visibility stands for the
// window's focus: hidden saves what is unsaved and pauses, as losing focus does on a desktop; the game
// resumes from its pause card. A frame budget (--frames) ends the run: the end-of-run output is
// written and the page is told the exit code.
[[noreturn]] void RunWeb(engine::SceneManager& scenes, Platform& platform, const AppOptions& options,
                         const PlayRecorder* recorder, RunInput& run) {
    std::string error;
    engine::WindowSettings windowSettings;
    windowSettings.preferGles = true;  // WebGL2 is OpenGL ES 3.0
    windowSettings.allowOffscreen = true;
    auto window = engine::Window::Open(windowSettings, error);
    auto renderer = window ? engine::Renderer::Create(*window, error) : nullptr;
    if (!renderer) {
        engine::LogError("cannot start the renderer: " + error);
        engine::web::NotifyExit(1);
        engine::web::RunFrameLoop([] { engine::web::StopFrameLoop(); });
    }
    bool hidden = false;
    int frame = 0;
    engine::web::PageHooks hooks;
    hooks.hidden = [&] {
        hidden = true;
        platform.settings.Flush();
        if (auto* game = scenes.current()->FindFirst<GameSystem>()) game->Pause();
    };
    hooks.shown = [&] { hidden = false; };
    hooks.state = [&] {
        const glm::vec2 pixels = window->drawableSize();
        const float cssPerPixel = pixels.x > 0 ? static_cast<float>(window->windowSize().x) / pixels.x : 1.0f;
        return PageStateJson(*scenes.current(), pixels, cssPerPixel, frame);
    };
    engine::web::SetPageHooks(std::move(hooks));

    const int frames = options.frames.value_or(0);
    double last = Seconds();
    engine::web::RunFrameLoop([&] {
        window->PollEvents(platform.input);
        const double now = Seconds();
        float dt = static_cast<float>(now - last);
        last = now;
        // The player's side of the frame, as in a window: the visible page stands for the focus.
        std::string error;
        if (!run.BeginFrame(scenes, platform.input, !hidden, error)) {
            engine::LogError(error);
            engine::web::StopFrameLoop();
            engine::web::NotifyExit(1);
            return;
        }
        dt = run.FrameTime(dt);

        engine::UiDrawList ui;
        scenes.RunFrame(dt, [&](engine::Scene& scene) {
            if (auto* system = scene.FindSystem<engine::UiSystem>()) ui = system->BuildDrawList(window->drawableSize());
            renderer->Render(scene, &ui);
        });
        run.EndFrame(dt);
        platform.Tick(now);
        window->Swap();
        if (++frame == 1) engine::web::NotifyFirstFrame();
        if ((frames > 0 && frame >= frames) || Done(recorder)) {
            engine::web::StopFrameLoop();
            platform.settings.Flush();
            if (options.physicsStats)
                if (const auto* stats = scenes.current()->FindFirst<PhysicsStats>()) stats->Report(std::cout);
            std::cout << std::flush;
            engine::web::NotifyExit(0);
        }
    });
}
#endif

}  // namespace

int RunApp(const AppOptions& options) {
    if (!CheckOutputPaths(options)) return 1;
    Platform platform(options);
    engine::ServiceRegistry services;
    platform.Register(services, options);

    engine::SceneManager scenes(services);
    services.Set<engine::SceneLoader>(&scenes);
    std::unique_ptr<PlayRecorder> recorder;
    if (!options.report.empty() || !options.ballTrace.empty() || options.lastLevel) {
        PlayRecorder::Options recording;
        recording.lastLevel = options.lastLevel;
        recording.tracePath = options.ballTrace;
        recorder = std::make_unique<PlayRecorder>(recording);
        if (!recorder->error().empty()) {
            engine::LogError(recorder->error());
            return 1;
        }
    }
    RegisterScenes(scenes, options, recorder.get());
    platform.consentRegion.SetFixedAnswer(options.region);

    // Scripted input and its recording are checked before the first frame: a bad script or an
    // unwritable recording fails at once, not after the run.
    RunInput run;
    run.settings = &platform.settings;
    std::unique_ptr<InputScriptPlayer> script;
    if (!options.inputScript.empty()) {
        std::string error;
        std::optional<std::vector<ScriptEvent>> events = LoadInputScript(options.inputScript, error);
        if (!events) {
            engine::LogError("--input: " + error);
            return 2;
        }
        script = std::make_unique<InputScriptPlayer>(std::move(*events));
        run.script = script.get();
    }
    HintPlayer hintPlayer;
    if (options.hintPlayer) run.hintPlayer = &hintPlayer;
    InputRecorder inputRecorder;
    if (!options.recordInput.empty()) {
        std::string error;
        if (!inputRecorder.Open(options.recordInput, error)) {
            engine::LogError(error);
            return 1;
        }
        run.recorder = &inputRecorder;
    }

    // The game opens through the start-up scene's consent gate.
    scenes.LoadSceneNow(options.sandbox ? kSandboxSceneName : StartupSceneSettings::kName);

#ifdef __EMSCRIPTEN__
    if (!options.headless) RunWeb(scenes, platform, options, recorder.get(), run);
#endif
    int code = options.headless ? RunHeadless(scenes, platform, options, recorder.get(), run)
                                : RunWindowed(scenes, platform, options, recorder.get(), run);
    if (std::string error; !inputRecorder.Close(error)) {
        engine::LogError(error);
        code = 1;
    }
    platform.settings.Flush();
    if (std::string error; recorder && !recorder->CloseTrace(error)) {
        engine::LogError(error);
        code = 1;
    }
    if (recorder && !options.report.empty()) {
        std::string error;
        if (recorder->WriteReport(options.report, error)) {
            engine::LogInfo("report written to " + options.report);
        } else {
            engine::LogError(error);
            code = 1;
        }
    }
    if (options.physicsStats) {
        if (const auto* stats = scenes.current()->FindFirst<PhysicsStats>())
            stats->Report(std::cout);
        else
            engine::LogWarning("--physics-stats: the run ended before the game started");
    }
    return code;
}

}  // namespace spinfall
