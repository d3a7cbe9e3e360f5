#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

class Input;

struct WindowSettings {
    std::string title = "Spinfall";
    int width = 540;  // window units (points); the drawable may be larger on high-DPI screens
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;      // never shown: off-screen rendering for tools and tests
    bool preferGles = false;  // try OpenGL ES 3.0 first (the phone path, on a desktop)
    // With no display SDL falls back to a video driver that draws off screen, where a game would run
    // unseen for ever; Open refuses that for a shown window unless the run only wants frames (a
    // screenshot, a frame budget).
    bool allowOffscreen = false;
};

// The SDL2 window with its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where core is not available.
// High-DPI aware: render at drawableSize(), which is in pixels. Multisampling is done by the Renderer in
// its own frame buffer, so it does not depend on what the display offers.
//
// Typical frame:   if (!window->PollEvents(input)) quit;   ...update...;
//                  renderer->Render(scene, &ui);   window->Swap();
class Window {
public:
    // Opens the window and makes its context current. On failure (no display, no suitable GL) returns
    // nullptr with the reason in `error`; nothing is left initialised.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts the input frame (Input::BeginFrame), keeps the input's screen size current and hands it
    // every pending SDL event. Returns false once the user asked to quit (window closed, app
    // terminating). Losing focus releases every held pointer in `input`.
    bool PollEvents(Input& input);

    // Presents the frame the renderer drew.
    void Swap();

    // Asks the app to close, as the window's close button does (PollEvents then returns false). Does
    // nothing while SDL's video subsystem is not running, as in headless runs and tests.
    static void RequestQuit();
    // Whether RequestQuit was called (a run with no window ends on it too).
    static bool quitRequested();

    // False while the window has lost focus, is minimised or the app is in the background: the app
    // should pause (skip game time) then. Starts true, so a display without a window manager never
    // reports a pause.
    bool hasFocus() const { return _focused && !_minimised && !_background; }
    bool isMinimised() const { return _minimised; }

    glm::ivec2 drawableSize() const;  // pixels
    glm::ivec2 windowSize() const;    // window units
    bool isGles() const { return _gles; }
    // e.g. "OpenGL 4.5 (Core Profile) Mesa ..."
    const std::string& glDescription() const { return _glDescription; }
    SDL_Window* sdlWindow() const { return _window; }

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _gles = false;
    bool _focused = true;
    bool _minimised = false;
    bool _background = false;
    std::string _glDescription;
};

}  // namespace engine
