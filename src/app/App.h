#pragma once

#include <string>

#include "app/AppOptions.h"

namespace engine {
class Input;
class SceneManager;
class Settings;
}  // namespace engine

namespace spinfall {

class HintPlayer;
class InputRecorder;
class InputScriptPlayer;

// The player's side of every frame, the same in a window, headless and in tests. Per frame:
//   BeginFrame(...)  after the platform's events are in `input`: the script's due events, the focus,
//                    the recording; losing the focus saves and pauses, Escape or back opens or
//                    closes the pause card, the pointer and typing go to the UI; then it holds the
//                    scene manager's clock while the game is paused
//   FrameTime(dt)    the frame's length: a recorded one from the script, else dt
//   scenes.RunFrame(dt), then EndFrame(dt), which moves the run clock (the script's time) on
struct RunInput {
    InputScriptPlayer* script = nullptr;   // optional
    InputRecorder* recorder = nullptr;     // optional
    HintPlayer* hintPlayer = nullptr;      // optional: plays by the hints, fed like the script
    engine::Settings* settings = nullptr;  // flushed when the focus is lost; optional

    // False, with `error`, when the script cannot go on (a tap on a button that is not shown).
    bool BeginFrame(engine::SceneManager& scenes, engine::Input& input, bool windowFocused,
                    std::string& error);
    float FrameTime(float fallback);
    void EndFrame(float dt) { _clock += dt; }
    // Run time at the start of this frame, in seconds; it goes on while the game is paused.
    double clock() const { return _clock; }

private:
    double _clock = 0;
};

// Sets up the services and the scenes and runs the frame loop until the window closes, the frame
// budget is spent or a tool finishes. Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace spinfall
