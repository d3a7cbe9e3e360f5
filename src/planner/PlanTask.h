#pragma once

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"

namespace spinfall {

// How much planning a frame may do. The planner's long loops (the route search, the probe's steps,
// the map of steps left) check it at their pause points; once a slice has spent its time, the
// planning pauses there and goes on in the next frame's slice. The default budget never pauses: the
// autoplay plans a leg at once, in the frame that needs it.
class PlanBudget {
public:
    PlanBudget() = default;
    // A budget of sliceSeconds per slice (per frame).
    explicit PlanBudget(double sliceSeconds) : _slice(sliceSeconds) {}

    bool limited() const { return _slice < std::numeric_limits<double>::infinity(); }
    double sliceSeconds() const { return _slice; }

    // Starts a frame's slice: the time counts from now.
    void BeginSlice() { _start = Clock::now(); }
    // Whether the slice has spent its time, with a margin for the work between two pause points.
    bool Spent() {
        if (!limited()) return false;
        const double spent = std::chrono::duration<double>(Clock::now() - _start).count();
        return spent + kMarginSeconds >= _slice;
    }

    // co_await budget.Pause() at a pause point: goes on at once while the slice lasts, else pauses
    // the whole planning until the next slice.
    struct PauseAwaiter {
        PlanBudget& budget;
        bool await_ready() { return !budget.Spent(); }
        void await_suspend(std::coroutine_handle<> h) { budget._paused = h; }
        void await_resume() {}
    };
    PauseAwaiter Pause() { return {*this}; }
    // co_await budget.Yield() before a stretch of work that has no pause points: it starts in a
    // slice of its own (a budget that never pauses goes on at once).
    struct YieldAwaiter {
        PlanBudget& budget;
        bool await_ready() { return !budget.limited(); }
        void await_suspend(std::coroutine_handle<> h) { budget._paused = h; }
        void await_resume() {}
    };
    YieldAwaiter Yield() { return {*this}; }

    // Where the planning paused (the innermost task), to resume it; null when it did not pause.
    std::coroutine_handle<> TakePaused() { return std::exchange(_paused, nullptr); }

private:
    using Clock = std::chrono::steady_clock;
    // The longest stretch of work between two pause points, about: up to 0.9 ms was measured on a
    // busy machine (levels 8, 42 and 106 in bench/hint_planning_bench).
    static constexpr double kMarginSeconds = 0.001;
    double _slice = std::numeric_limits<double>::infinity();
    Clock::time_point _start{};
    std::coroutine_handle<> _paused = nullptr;
};

// A task that ended after a pause hands its awaiting task to the one driving the slice (PlanTask::
// Step), which resumes it: a task resuming another from its own end would need the tail calls that
// the browser's WebAssembly does not have.
inline std::coroutine_handle<>& PlanTaskReady() {
    static std::coroutine_handle<> ready = nullptr;  // planning runs on the frame loop's thread only
    return ready;
}

// A piece of planning that can pause (see PlanBudget) and return a T. It starts when it is awaited
// by another task, or when its owner first calls Step; a task that awaits another goes on when that
// one returns, so a pause deep down pauses the whole chain, and the chain goes on from there.
template <class T>
class [[nodiscard]] PlanTask {
public:
    struct promise_type {
        std::optional<T> value;
        std::coroutine_handle<> continuation = nullptr;
        bool awaiterOnStack = false;  // the awaiting task is below on the stack, in await_suspend

        PlanTask get_return_object() { return PlanTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // At its end a task hands back to the one that awaits it: that one goes on by itself when it is
        // below on the stack; when the task ran on after a pause, Step resumes it (PlanTaskReady).
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (!p.awaiterOnStack && p.continuation) PlanTaskReady() = p.continuation;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_value(T v) { value = std::move(v); }
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    PlanTask() = default;
    PlanTask(PlanTask&& other) noexcept
        : _h(std::exchange(other._h, nullptr)), _started(std::exchange(other._started, false)) {}
    PlanTask& operator=(PlanTask&& other) noexcept {
        if (this != &other) {
            Destroy();
            _h = std::exchange(other._h, nullptr);
            _started = std::exchange(other._started, false);
        }
        return *this;
    }
    PlanTask(const PlanTask&) = delete;
    PlanTask& operator=(const PlanTask&) = delete;
    ~PlanTask() { Destroy(); }

    bool valid() const { return static_cast<bool>(_h); }
    bool done() const { return _h && _h.done(); }

    // Runs one slice of the budget: starts the task or goes on where it paused. True once it is done.
    // The budget must be the one the task was made with: that is where it pauses.
    bool Step(PlanBudget& budget) {
        budget.BeginSlice();
        std::coroutine_handle<> next = _h;
        if (_started) {
            next = budget.TakePaused();
            assert((next || _h.done()) && "the task paused on another budget");
        }
        _started = true;
        // Each task that ends after a pause hands on the one that awaits it, until one pauses or
        // the whole task is done.
        while (next) {
            next.resume();
            next = std::exchange(PlanTaskReady(), nullptr);
        }
        return _h.done();
    }
    // The result of a task that is done.
    T& result() { return *_h.promise().value; }

    // Awaiting a task from another runs it: the awaiting one goes on with its result at once when it
    // ends without a pause, or once it ends after one.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) {
        promise_type& p = _h.promise();
        p.continuation = awaiting;
        p.awaiterOnStack = true;
        _started = true;
        _h.resume();
        if (_h.done()) return false;
        p.awaiterOnStack = false;
        return true;
    }
    T await_resume() { return std::move(*_h.promise().value); }

private:
    explicit PlanTask(Handle h) : _h(h) {}
    void Destroy() {
        if (_h) _h.destroy();
        _h = nullptr;
        _started = false;
    }
    Handle _h = nullptr;
    bool _started = false;
};

// Makes `values` n copies of `value` in pieces, pausing between them: a few megabytes filled at once
// would take a slice's time.
template <class T>
PlanTask<bool> FillInPieces(std::vector<T>& values, size_t n, T value, PlanBudget& budget) {
    constexpr size_t kPiece = 1 << 14;  // fresh pages are slow to touch: 64 KB of ints took up to 0.2 ms
    // Growing frees the old buffer, which can take a good part of a slice: it starts one of its own.
    if (values.capacity() < n) co_await budget.Yield();
    values.clear();
    values.reserve(n);
    while (values.size() < n) {
        co_await budget.Pause();
        values.insert(values.end(), std::min(kPiece, n - values.size()), value);
    }
    co_return true;
}

// Runs a task to its end at once, with a budget that never pauses.
template <class T>
T RunNow(PlanTask<T> task) {
    PlanBudget unlimited;
    [[maybe_unused]] const bool done = task.Step(unlimited);
    return std::move(task.result());
}

}  // namespace spinfall
