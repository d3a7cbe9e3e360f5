#pragma once

#include <functional>
#include <string>

// The browser side of the game: the frame loop that the page drives, the page's visibility, the
// stored files' copy in IndexedDB and the state the page's test API reads. Everything here does
// nothing outside a WebAssembly build (IsBrowser() is false there).
namespace engine::web {

constexpr bool IsBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// The folder the page keeps in IndexedDB (mounted and loaded before main() runs).
constexpr const char* kDataDir = "/data";
// The folder the page's fonts are packed into.
constexpr const char* kFontDir = "/fonts";

// Runs `frame` once per display refresh (requestAnimationFrame) and never returns: the browser
// owns the loop, and the caller's stack stays in place for as long as the page lives.
[[noreturn]] void RunFrameLoop(std::function<void()> frame);
// Ends the loop started by RunFrameLoop (the page stays as it is).
void StopFrameLoop();

// Copies the data folder to IndexedDB. Calls made while a copy runs are folded into one more copy
// after it, so the stored state is always the latest.
void PersistFiles();

// What the page calls: when the page goes to the background (before it may be discarded) and when
// it comes back, and for the test API's state (a JSON object).
struct PageHooks {
    std::function<void()> hidden;
    std::function<void()> shown;
    std::function<std::string()> state;
};
void SetPageHooks(PageHooks hooks);

// Tells the page that the first frame is on screen (it takes its loading view away).
void NotifyFirstFrame();
// Tells the page that the game ended with `code` (a run with a frame budget).
void NotifyExit(int code);

}  // namespace engine::web
