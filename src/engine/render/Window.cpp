/*
 * Opens an SDL window with a GL context and turns SDL's event queue into window state and input.
 * Open starts SDL video, tries up to two context kinds and hands back a window whose context is
 * current; the destructor undoes this in reverse. Once a frame, PollEvents drains the queue, keeps
 * the focus, minimised and background flags up to date and passes the events it does not handle
 * itself to Input. RequestQuit reaches that same loop by queueing a quit event, and also sets a
 * process-wide flag that needs no window.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Shared by Open and the destructor: SDL counts subsystem starts, so both must name the same set.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

struct ContextKind {
    int profile, major, minor;
    bool gles;
    const char* name;
};
// Open indexes this with 0 and 1, so the order matters: desktop GL first, ES second.
constexpr ContextKind kContextKinds[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
};

// SDL keeps these attributes globally until they are reset. Without the reset, the
// forward-compatible flag of a failed desktop attempt would carry over into the ES one.
void SetContextAttributes(const ContextKind& kind) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    if (!kind.gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own frame buffers
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // Mouse clicks also arrive as touches, so the desktop takes the same input path as a phone.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("cannot start SDL video (no display?): ") + SDL_GetError();
        return nullptr;
    }
    // Made only after SDL video has started, so that each start is matched by one stop in the
    // destructor; the failed start above returns with nothing to undo.
    std::unique_ptr<Window> window(new Window());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A hidden window has nothing to show, so it may run on a driver without a display, just as
    // allowOffscreen permits.
    const bool wantsDisplay = !settings.allowOffscreen && !settings.hidden;
    if (wantsDisplay && (driver == "offscreen" || driver == "dummy")) {
        error = "no display to show the window on (SDL found only its '" + driver + "' video driver)";
        return nullptr;  // the destructor shuts SDL video down again
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    std::string failures;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With preferGles the attempts use entries 1, 0 (ES, then desktop); otherwise 0, 1.
        const ContextKind& kind = kContextKinds[settings.preferGles ? 1 - attempt : attempt];
        // The pixel format is fixed when the window is made, so each attempt gets a window of its own.
        SetContextAttributes(kind);
        SDL_Window* sdlWindow =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        if (!sdlWindow) {
            failures += std::string(kind.name) + ": window: " + SDL_GetError() + "; ";
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (!context) {
            failures += std::string(kind.name) + ": context: " + SDL_GetError() + "; ";
            SDL_DestroyWindow(sdlWindow);
            continue;
        }
        window->_window = sdlWindow;
        window->_context = context;
        window->_gles = kind.gles;
        break;
    }
    // Still null only if both attempts failed; failures then holds a reason for each.
    if (!window->_window) {
        error = "no usable GL context: " + failures;
        return nullptr;  // the destructor shuts SDL video down again
    }
    // The swap interval and glGetString both act on the current context, so this comes first.
    // Missing vsync is only logged, and the window still opens.
    SDL_GL_MakeCurrent(window->_window, window->_context);
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        LogWarning(std::string("vsync not available: ") + SDL_GetError());
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->_glDescription = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
    LogInfo("window " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + ", " +
            window->_glDescription);
    return window;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(kSubsystems);
}

bool Window::PollEvents(Input& input) {
    input.BeginFrame();
    input.SetScreenSize(drawableSize(), windowSize());
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Compared around each event, not once a frame, so that focus lost and regained within one
        // batch still releases what was held.
        const bool hadFocus = hasFocus();
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // The loop goes on after a quit, so the rest of the queue is still handled in this
                // call.
                quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                _background = true;
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                _background = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _focused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _focused = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        _minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        _minimised = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Updated at once, so that later events in the same batch are handled with
                        // the new size.
                        input.SetScreenSize(drawableSize(), windowSize());
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        quit = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                input.HandleEvent(event);
                break;
        }
        if (hadFocus && !hasFocus()) input.ReleaseAll();
    }
    return !quit;
}

namespace {
// Nothing clears this: once set, it holds for the rest of the process.
bool gQuitRequested = false;
}  // namespace

bool Window::quitRequested() {
    return gQuitRequested;
}

void Window::RequestQuit() {
    // Set before the check, so a request made while SDL video is not running is still remembered,
    // though no event can be queued.
    gQuitRequested = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

// In pixels, whereas windowSize is in SDL's window units; on a high-DPI display the two can
// differ, so Input gets both.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

}  // namespace engine
