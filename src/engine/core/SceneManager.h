#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

namespace engine {

// Builds scenes by name from registered builder functions, owns the game clock and runs the frame
// loop. A scene change asked for during a frame takes effect at the end of that frame; loading the
// scene that is already running starts it afresh (every object is built anew).
class SceneManager : public SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(ServiceRegistry& services) : _services(&services) {}
    ~SceneManager() override;

    void Register(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return _builders.count(name) > 0; }

    // Asks for the scene to be loaded at the end of the current frame (at once, before the first
    // frame, if no scene runs yet). Returns false, changing nothing, for an unknown name.
    bool LoadScene(const std::string& name) override;

    // Builds the scene at once, replacing the current one. Only between frames (start-up, tests).
    bool LoadSceneNow(const std::string& name);

    Scene* current() const { return _current.get(); }
    const Time& time() const { return _time; }
    ServiceRegistry& services() const { return *_services; }

    // While paused the clock stands still and no hook runs but Start, for the components shown
    // meanwhile; RunFrame renders.
    void SetPaused(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }

    // One frame, in order:
    //   1. advance game time by the real frame time, clamped to Time::kMaxFrameTime;
    //   2. run every physics step that is due (FixedUpdate of every component, then the physics world);
    //   3. Update of every component;
    //   4. resume the delayed sequences whose wait is over;
    //   5. render (the callback, if any);
    //   6. swap scenes if a load was asked for;
    //   7. start the physics clock over if the scene asked for it (Scene::RestartFixedClock; a scene
    //      that asks in its Begin has it done then).
    void RunFrame(float realDeltaSeconds, const std::function<void(Scene&)>& render = {});

private:
    void ApplyPendingLoad();
    void TakeFixedClockRestart();  // as the scene asked, at the end of its frame or of its Begin

    ServiceRegistry* _services;
    Time _time;
    std::map<std::string, Builder> _builders;
    std::unique_ptr<Scene> _current;
    std::optional<std::string> _pending;
    bool _paused = false;
};

}  // namespace engine
