#include "engine/platform/Web.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

std::function<void()>& Frame() {
    static std::function<void()> frame;
    return frame;
}

PageHooks& Hooks() {
    static PageHooks hooks;
    return hooks;
}

void RunOneFrame() {
    if (Frame()) Frame()();
}

bool g_syncing = false;
bool g_syncAgain = false;

}  // namespace

void RunFrameLoop(std::function<void()> frame) {
    Frame() = std::move(frame);
    // 0 frames per second: requestAnimationFrame. The last argument unwinds the caller's JavaScript
    // stack without returning, so the wasm stack beneath it (the app's objects) stays as it is.
    emscripten_set_main_loop(RunOneFrame, 0, 1);
    __builtin_unreachable();
}

void StopFrameLoop() {
    emscripten_cancel_main_loop();
}

}  // namespace engine::web

extern "C" {

// Called by the page when an IndexedDB copy has finished.
EMSCRIPTEN_KEEPALIVE void spinfall_sync_done() {
    engine::web::g_syncing = false;
    if (engine::web::g_syncAgain) {
        engine::web::g_syncAgain = false;
        engine::web::PersistFiles();
    }
}

// Whether IndexedDB holds the latest save (no copy running or waiting).
EMSCRIPTEN_KEEPALIVE int spinfall_files_stored() {
    return !engine::web::g_syncing && !engine::web::g_syncAgain;
}

EMSCRIPTEN_KEEPALIVE void spinfall_page_hidden() {
    if (engine::web::Hooks().hidden) engine::web::Hooks().hidden();
}

EMSCRIPTEN_KEEPALIVE void spinfall_page_shown() {
    if (engine::web::Hooks().shown) engine::web::Hooks().shown();
}

// The test API's state as JSON; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* spinfall_state() {
    static std::string text;
    text = engine::web::Hooks().state ? engine::web::Hooks().state() : std::string("null");
    return text.c_str();
}

}  // extern "C"

namespace engine::web {

void PersistFiles() {
    // The copy to IndexedDB runs on after this returns, and a page closed or reloaded meanwhile would
    // lose the save; so the settings file also goes at once, synchronously, into the page's local
    // storage, which the page puts back over IndexedDB's copy when it loads (pre.js).
    EM_ASM({
        try {
            localStorage.setItem('spinfall/settings.ini', FS.readFile('/data/settings.ini', {encoding : 'utf8'}));
        } catch (e) {
            // No local storage (private browsing, full): IndexedDB alone keeps the save.
        }
    });
    if (g_syncing) {
        g_syncAgain = true;
        return;
    }
    g_syncing = true;
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn('spinfall: saving to IndexedDB failed: ' + err);
            Module._spinfall_sync_done();
        });
    });
}

void SetPageHooks(PageHooks hooks) {
    Hooks() = std::move(hooks);
}

void NotifyFirstFrame() {
    EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
    });
}

void NotifyExit(int code) {
    EM_ASM({
        if (Module.onGameExit) Module.onGameExit($0);
    }, code);
}

}  // namespace engine::web

#else  // not a browser build: nothing to drive, nothing to copy

#include <cstdlib>

namespace engine::web {

void RunFrameLoop(std::function<void()> frame) {
    for (;;) frame();
}
void StopFrameLoop() {}
void PersistFiles() {}
void SetPageHooks(PageHooks) {}
void NotifyFirstFrame() {}
void NotifyExit(int) {}

}  // namespace engine::web

#endif
