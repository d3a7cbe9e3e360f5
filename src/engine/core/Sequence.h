#pragma once

#include "engine/core/Coroutine.h"
#include <exception>
#include <utility>

namespace engine {

// A delayed sequence: a coroutine that runs in steps on the frame loop.
//
//     Sequence GameMgr::FinishSubLevel() {
//         _isInTransition = true;          // runs at once, when FinishSubLevel() is called
//         co_await WaitSeconds(0.26f);     // resumes in the first frame at or after now + 0.26 s
//         co_await NextFrame();            // resumes in the next frame
//     }
//     StartSequence(FinishSubLevel());     // the scene owns it from here
//
// The scene resumes waiting sequences after the frame's Update. A sequence ends after its last step
// or when its scene is destroyed (its frame is destroyed without running further, leaking nothing).
class Sequence {
public:
    struct promise_type {
        enum class Wait { kNone, kSeconds, kFrame };
        Wait wait = Wait::kNone;
        float seconds = 0;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool done() const { return !_handle || _handle.done(); }
    // Gives up ownership of the coroutine frame (the scene takes it).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Sequence(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// co_await WaitSeconds(s): resume in the first frame whose game time has reached the time of the
// wait plus s.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::promise_type::Wait::kSeconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = Sequence::promise_type::Wait::kFrame;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
