#pragma once

#include <cstdio>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace spinfall {

// Scripted input: what a player did, one JSON object a line, `t` in seconds of run time (the clock
// of the run's frames, which goes on while the game is paused) from the start of the run:
//   {"t":1.5,"type":"down","x":0.8,"y":0.5}     a finger down; "move" and "up" likewise; x and y
//                                               from 0 to 1 across the window, 0,0 top left
//   {"t":2,"type":"key","key":"Escape"}         Escape, Return, BackSpace, Back (the phone's back
//                                               key) or one character, typed ("5", ".", "e")
//   {"t":2,"type":"text","text":"42"}           typed text; "paste" pastes it
//   {"t":3,"type":"tap","button":"resume"}      a finger down and up on the centre of that shown
//                                               button: a button not shown stops the run with an
//                                               error that names it
//   {"t":4,"type":"focus","value":false}        the window loses (or gains) the focus
//   {"t":0.5,"type":"frame","dt":0.0171}        recorded runs only: the frame starting at t lasted dt
// Blank lines and lines starting with '#' are skipped.
struct ScriptEvent {
    enum class Type { kDown, kMove, kUp, kKey, kText, kPaste, kTap, kFocus, kFrame };
    int line = 0;  // in the script, for messages
    double t = 0;
    Type type = Type::kDown;
    glm::vec2 point{0, 0};  // kDown, kMove, kUp
    std::string text;       // kKey: the key's name; kText, kPaste: the text; kTap: the button
    bool value = true;      // kFocus
    float dt = 0;           // kFrame
};

// The script's events in order of time (a stable sort: events with one time keep their order), or
// nothing, with `error` naming the line, for a line that is no event.
std::optional<std::vector<ScriptEvent>> ParseInputScript(std::istream& in, std::string& error);
std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::filesystem::path& path,
                                                        std::string& error);

// Plays a script into the game's input, frame by frame, through the same calls as the platform's
// own events: fingers as touches (and as the mouse, as a desktop sends both), keys and text as typed.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events);

    // Injects every event due by `clock` (the run time at the start of this frame) into `input`;
    // taps find their button in `scene`'s UI. False, with `error` set, when a tap names a button that
    // is not shown: the run must stop then.
    bool Feed(double clock, engine::Input& input, engine::Scene& scene, std::string& error);
    // The focus the script gives the window (true until a focus event says otherwise).
    bool focused() const { return _focused; }
    // The recorded length of the next frame, if the script recorded frames and has one left.
    std::optional<float> NextFrameTime();
    // The time of the script's last event.
    double endTime() const { return _events.empty() ? 0.0 : _events.back().t; }

private:
    std::vector<ScriptEvent> _events;  // without the frames
    std::vector<float> _frames;
    size_t _next = 0;
    size_t _nextFrame = 0;
    bool _focused = true;
};

// Writes what the player did, in the script's format, so that replaying the file plays the same run.
// Only the first finger is written (the one that plays); typed characters are written as keys.
class InputRecorder {
public:
    ~InputRecorder();
    // Creates the file; false with `error` when it cannot.
    bool Open(const std::filesystem::path& path, std::string& error);
    // This frame's events from `input`, stamped with `clock`, the run time at the frame's start.
    void Record(double clock, const engine::Input& input);
    // A frame of variable length (real-time runs), so that a replay steps the same frames.
    void RecordFrame(double clock, float dt);
    // Flushes and closes the file; false with `error` when anything failed to be written.
    bool Close(std::string& error);

private:
    void Line(const std::string& text);

    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    std::optional<long long> _finger;  // the finger being written
    bool _failed = false;
};

}  // namespace spinfall
