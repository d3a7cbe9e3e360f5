#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        LogError("no scene named \"" + name + "\"");
        return false;
    }
    _pending = name;
    if (!_current) ApplyPendingLoad();
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!LoadScene(name)) return false;
    ApplyPendingLoad();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (!_pending) return;
    const std::string name = std::move(*_pending);
    _pending.reset();
    // The old scene goes first, so nothing of it can be reached from the new one.
    _current.reset();
    _current = std::make_unique<Scene>(name, _time, *_services);
    _builders.at(name)(*_current);
    _current->Begin();
    TakeFixedClockRestart();
}

void SceneManager::TakeFixedClockRestart() {
    if (_current && _current->TakeFixedClockRestart()) _time.fixedTime = _time.time;
}

void SceneManager::RunFrame(float realDeltaSeconds, const std::function<void(Scene&)>& render) {
    Scene* scene = _current.get();
    if (scene && !_paused) {
        // Advance the clock.
        ++_time.frameCount;
        _time.deltaTime = std::clamp(realDeltaSeconds, 0.0f, Time::kMaxFrameTime);
        _time.time += _time.deltaTime;

        // Physics steps that are due, at the fixed step.
        constexpr double kEpsilon = 1e-9;
        while (_time.fixedTime + _time.fixedDeltaTime <= _time.time + kEpsilon) {
            _time.fixedTime += _time.fixedDeltaTime;
            ++_time.fixedStepCount;
            scene->FixedStep();
        }

        // Per-frame work, then the delayed sequences.
        scene->Update();
        scene->ResumeSequences();
    } else if (scene) {
        // Nothing runs, but what was shown while paused (a pause card opened by the back key or by
        // losing focus) starts, so that its buttons take clicks.
        scene->StartPending();
    }

    // Present.
    if (scene && render) render(*scene);

    ApplyPendingLoad();
    TakeFixedClockRestart();
}

}  // namespace engine
