/*
 * Turns a text of timed input into injected input events, and live input events back into such a
 * text. Parsing judges each line alone and then sorts the whole by time; the player keeps frame
 * lengths apart from the other events and walks each list forward with its own cursor. Feed
 * therefore needs a clock that does not go back, as an event once passed is not injected again.
 * The recorder remembers a failed write instead of reporting it at once, so a caller must end with
 * Close to learn whether the file is whole.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <SDL_keycode.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace spinfall {

namespace {

using Json = nlohmann::json;

// The scripted pointer is one finger, with an id of its own so that it never meets a real one.
constexpr int64_t kScriptFinger = 0x5C417;
// Events at most this much later than a frame's start are due in that frame (times are written
// rounded to the microsecond).
constexpr double kTimeTolerance = 1e-5;

// One table serves both directions, name to key for playing and key to name for recording, so a
// key added here works in both.
struct NamedKey {
    const char* name;
    SDL_Keycode key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Escape", SDLK_ESCAPE}, {"Return", SDLK_RETURN}, {"BackSpace", SDLK_BACKSPACE}, {"Back", SDLK_AC_BACK}};

// The match is exact, case included: "escape" finds nothing, and ParseEvent then refuses it for
// being longer than one character.
std::optional<SDL_Keycode> NamedKeyCode(const std::string& name) {
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

// The keypad's Enter counts as Return and is replayed as that key. A null result makes the
// recorder write no line for the key.
const char* KeyName(SDL_Keycode key) {
    if (key == SDLK_KP_ENTER) key = SDLK_RETURN;
    for (const NamedKey& k : kNamedKeys)
        if (key == k.key) return k.name;
    return nullptr;
}

// One printable ASCII character: typed as a key.
bool IsKeyCharacter(const std::string& text) {
    // The space itself is left out, so a typed space is recorded as a "text" event. Bytes from
    // 0x80 up fail one of the two bounds whether char is signed or not.
    return text.size() == 1 && text[0] > ' ' && text[0] < 0x7F;
}

// Each return of nothing sets `error` first, without the line number, which ParseInputScript puts
// in front.
std::optional<ScriptEvent> ParseEvent(const std::string& line, std::string& error) {
    // The last argument turns exceptions off: text that does not parse comes back as a discarded
    // value, tested next.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ScriptEvent e;
    // contains() must come before each j[...], because the object is const and reading a missing
    // key from a const object is undefined.
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) {
        error = "\"t\" must be a time in seconds, 0 or more";
        return std::nullopt;
    }
    e.t = j["t"].get<double>();
    const std::string type = j.value("type", std::string());
    // Fetches a field that must be a string with something in it, and words the error itself, so
    // callers only pass the failure on. Refusing empty text is also what lets Feed read the first
    // character of a key.
    const auto text = [&](const char* field) -> std::optional<std::string> {
        if (j.contains(field) && j[field].is_string() && !j[field].get<std::string>().empty())
            return j[field].get<std::string>();
        error = "a \"" + type + "\" event needs a \"" + field + "\" text";
        return std::nullopt;
    };
    if (type == "down" || type == "move" || type == "up") {
        e.type = type == "down"   ? ScriptEvent::Type::kDown
                 : type == "move" ? ScriptEvent::Type::kMove
                                  : ScriptEvent::Type::kUp;
        // Both axes are checked before either is stored; the bounds 0 and 1 themselves are
        // accepted.
        for (const char* axis : {"x", "y"}) {
            if (!j.contains(axis) || !j[axis].is_number() || j[axis].get<double>() < 0 ||
                j[axis].get<double>() > 1) {
                error = std::string("\"") + axis + "\" must be a number from 0 to 1";
                return std::nullopt;
            }
        }
        e.point = {j["x"].get<float>(), j["y"].get<float>()};
    } else if (type == "key") {
        const auto key = text("key");
        if (!key) return std::nullopt;
        // Feed relies on this check: whatever is not a named key is exactly one printable
        // character there. "5" passes, "F1" does not.
        if (!NamedKeyCode(*key) && !IsKeyCharacter(*key)) {
            error = "unknown key \"" + *key + "\" (Escape, Return, BackSpace, Back or one character)";
            return std::nullopt;
        }
        e.type = ScriptEvent::Type::kKey;
        e.text = *key;
    } else if (type == "text" || type == "paste") {
        const auto typed = text("text");
        if (!typed) return std::nullopt;
        e.type = type == "text" ? ScriptEvent::Type::kText : ScriptEvent::Type::kPaste;
        e.text = *typed;
    } else if (type == "tap") {
        const auto button = text("button");
        if (!button) return std::nullopt;
        e.type = ScriptEvent::Type::kTap;
        e.text = *button;
    } else if (type == "focus") {
        if (!j.contains("value") || !j["value"].is_boolean()) {
            error = "a \"focus\" event needs \"value\": true or false";
            return std::nullopt;
        }
        e.type = ScriptEvent::Type::kFocus;
        e.value = j["value"].get<bool>();
    } else if (type == "frame") {
        if (!j.contains("dt") || !j["dt"].is_number() || j["dt"].get<double>() < 0) {
            error = "a \"frame\" event needs \"dt\", its length in seconds";
            return std::nullopt;
        }
        e.type = ScriptEvent::Type::kFrame;
        e.dt = j["dt"].get<float>();
    } else {
        error = "unknown type \"" + type + "\" (down, move, up, key, text, paste, tap, focus, frame)";
        return std::nullopt;
    }
    return e;
}

// With the default format 1.5 becomes "1.500000"; callers pass "%.9g" where a float must survive
// the round trip and "%g" for messages.
std::string Number(double value, const char* format = "%.6f") {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// Stops at the first bad line and gives up the events read so far. An input with no events is no
// error and gives an empty list.
std::optional<std::vector<ScriptEvent>> ParseInputScript(std::istream& in, std::string& error) {
    std::vector<ScriptEvent> events;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Counting '\r' as blank lets empty lines of a file with CRLF endings be skipped too.
        // Skipped lines still raise `number`, so messages agree with the file.
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string reason;
        std::optional<ScriptEvent> event = ParseEvent(line, reason);
        if (!event) {
            error = "line " + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        event->line = number;
        events.push_back(std::move(*event));
    }
    // A down and an up may carry the same time, as the recorder stamps a whole frame with one
    // clock value; an unstable sort could swap them.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

std::optional<std::vector<ScriptEvent>> LoadInputScript(const std::filesystem::path& path,
                                                        std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string reason;
    auto events = ParseInputScript(in, reason);
    if (!events) error = path.string() + ", " + reason;
    return events;
}

// Expects the events sorted by time, as ParseInputScript returns them; splitting them keeps that
// order in both lists, and Feed stops at the first event not yet due.
InputScriptPlayer::InputScriptPlayer(std::vector<ScriptEvent> events) {
    for (ScriptEvent& e : events) {
        if (e.type == ScriptEvent::Type::kFrame)
            _frames.push_back(e.dt);
        else
            _events.push_back(std::move(e));
    }
}

// Lengths are handed out in order, one a call, without looking at the times they were recorded at,
// so it must be called once for each frame played.
std::optional<float> InputScriptPlayer::NextFrameTime() {
    if (_nextFrame >= _frames.size()) return std::nullopt;
    return _frames[_nextFrame++];
}

bool InputScriptPlayer::Feed(double clock, engine::Input& input, engine::Scene& scene, std::string& error) {
    using Type = ScriptEvent::Type;
    // A frame at 1/60 s is written as 0.016667, about 0.0000003 after its true start. Without the
    // tolerance its events would slip to the next frame.
    for (; _next < _events.size() && _events[_next].t <= clock + kTimeTolerance; ++_next) {
        const ScriptEvent& e = _events[_next];
        switch (e.type) {
            case Type::kDown:
            case Type::kMove:
            case Type::kUp: {
                const auto type = e.type == Type::kDown   ? engine::InputEvent::Type::kDown
                                  : e.type == Type::kMove ? engine::InputEvent::Type::kMove
                                                          : engine::InputEvent::Type::kUp;
                // The finger takes the 0 to 1 point as it is, while the mouse calls need it
                // converted to pixels.
                input.InjectFinger(type, kScriptFinger, e.point);
                const glm::vec2 pixels = input.ToPixels(e.point);
                if (e.type == Type::kMove)
                    input.InjectMouseMove(pixels);
                else
                    input.InjectMouseButton(0, e.type == Type::kDown, pixels);
                break;
            }
            case Type::kKey:
                // A named key sends the key alone; a character sends the key and then its text, as
                // typing does.
                if (const auto key = NamedKeyCode(e.text)) {
                    input.InjectKey(*key);
                } else {
                    const char c = e.text[0];
                    // SDL's letter keycodes are the lower-case ones, so 'A' (65) is sent as key
                    // 'a' (97), while the text sent after it keeps the capital.
                    input.InjectKey(static_cast<SDL_Keycode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
                    input.InjectText(e.text);
                }
                break;
            case Type::kText:
            case Type::kPaste:
                input.InjectText(e.text, e.type == Type::kPaste);
                break;
            case Type::kTap: {
                auto* ui = scene.FindSystem<engine::UiSystem>();
                // A scene without a UI system ends in the same error as a button that is not
                // shown.
                const std::optional<engine::ShownButton> button =
                    ui ? ui->FindShownButton(e.text) : std::nullopt;
                // Returning from inside the loop leaves _next on this tap; the events before it
                // have already been injected.
                if (!button) {
                    std::string shown;
                    if (ui)
                        for (const engine::ShownButton& b : ui->ShownButtons())
                            shown += (shown.empty() ? "" : ", ") + b.button->id;
                    error = "--input line " + std::to_string(e.line) + " (t " + Number(e.t, "%g") +
                            "): no button \"" + e.text +
                            "\" is shown (shown: " + (shown.empty() ? "none" : shown) + ")";
                    return false;
                }
                // Down and up in one frame: the platform reports such a tap over two frames.
                const glm::vec2 centre = button->rect.center();
                input.InjectTouchDown(kScriptFinger, centre);
                input.InjectTouchUp(kScriptFinger, centre);
                input.InjectMouseButton(0, true, centre);
                input.InjectMouseButton(0, false, centre);
                break;
            }
            // Focus is not injected: it is only stored, and the caller has to read focused() after
            // feeding.
            case Type::kFocus:
                _focused = e.value;
                break;
            // The constructor moved these to _frames, so none arrives here; the case just
            // completes the switch.
            case Type::kFrame:
                break;
        }
    }
    return true;
}

// Closes a file that Close has not, without reporting errors. Close clears the pointer, so the
// file is not closed twice.
InputRecorder::~InputRecorder() {
    if (_file) std::fclose(_file);
}

// Mode "w" empties an existing file at once. The path is kept for the message in Close.
bool InputRecorder::Open(const std::filesystem::path& path, std::string& error) {
    _path = path;
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = "--record-input: cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Does nothing without an open file, and after the first failure writes no more, so no later line
// can follow a gap.
void InputRecorder::Line(const std::string& text) {
    if (!_file || _failed) return;
    if (std::fputs(text.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF) _failed = true;
}

void InputRecorder::Record(double clock, const engine::Input& input) {
    using Type = engine::InputEvent::Type;
    // An unfinished object: each case below appends its own fields and the closing brace.
    const std::string stamp = "{\"t\":" + Number(clock);
    for (const engine::InputEvent& e : input.events()) {
        switch (e.type) {
            case Type::kDown:
            case Type::kMove:
            case Type::kUp: {
                // _finger holds the finger from its down to its up. While it is empty it differs
                // from every id, so a move or up whose down was not recorded is dropped, including
                // those of a second finger that outlasts the first.
                if (e.type == Type::kDown) {
                    if (_finger) continue;  // a second finger plays no part
                    _finger = e.fingerId;
                } else if (_finger != e.fingerId) {
                    continue;
                }
                // Released only after the check above, so this up is still written and the next
                // down can take over.
                if (e.type == Type::kUp) _finger.reset();
                const char* name = e.type == Type::kDown ? "down" : e.type == Type::kMove ? "move" : "up";
                // Nine digits give back the very same float, so the replay touches the same pixels.
                Line(stamp + ",\"type\":\"" + name + "\",\"x\":" + Number(e.normalized.x, "%.9g") +
                     ",\"y\":" + Number(e.normalized.y, "%.9g") + "}");
                break;
            }
            case Type::kKey:
                if (const char* name = KeyName(e.key))
                    Line(stamp + ",\"type\":\"key\",\"key\":\"" + name + "\"}");
                break;
            // One typed character becomes a "key" line, which replays as key and text together.
            // dump() escapes quotes and line breaks, keeping each event on one line, and the
            // replace handler puts a substitute character for invalid UTF-8 where dump would
            // otherwise throw.
            case Type::kText:
                if (!e.pasted && IsKeyCharacter(e.text))
                    Line(stamp + ",\"type\":\"key\",\"key\":" + Json(e.text).dump() + "}");
                else
                    Line(stamp + ",\"type\":\"" + (e.pasted ? "paste" : "text") + "\",\"text\":" +
                         Json(e.text).dump(-1, ' ', false, Json::error_handler_t::replace) + "}");
                break;
            case Type::kFocus:
                Line(stamp + ",\"type\":\"focus\",\"value\":" + (e.focused ? "true" : "false") + "}");
                break;
        }
    }
}

void InputRecorder::RecordFrame(double clock, float dt) {
    Line("{\"t\":" + Number(clock) + ",\"type\":\"frame\",\"dt\":" + Number(dt, "%.9g") + "}");
}

// Flushing comes first because buffered output may fail only when it reaches the disk. The file is
// closed even if the flush failed, and the pointer is cleared in either case. Without an open file
// there is nothing to report and the result is true.
bool InputRecorder::Close(std::string& error) {
    if (!_file) return true;
    const bool flushed = std::fflush(_file) == 0 && std::ferror(_file) == 0;
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (_failed || !flushed || !closed) {
        error = "--record-input: could not write " + _path.string();
        return false;
    }
    return true;
}

}  // namespace spinfall
