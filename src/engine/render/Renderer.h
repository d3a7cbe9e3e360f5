#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine {

class Scene;
class Window;

struct RendererSettings {
    int msaaSamples = 4;  // colour samples per pixel (clamped to what the GL offers)
    // Round spheres (equal scale on every axis) are drawn as impostors: one camera-facing quad each,
    // shaded per pixel as an exact sphere, so their cost follows their size on screen, not a mesh's
    // detail. Off, every sphere is drawn as the icosphere below.
    bool sphereImpostors = true;
    int sphereSubdivisions = 3;    // icosphere splits for stretched spheres: 3 gives 1280 triangles
    float sphereSpecular = 0.55f;  // highlight strength, in units of the light's colour
    float sphereShininess = 48;    // Blinn-Phong exponent: larger is a smaller, sharper highlight
    float boxSpecular = 0.18f;
    float boxShininess = 24;
    int imageKeepFrames = 120;  // an image's texture is freed after this many frames without a draw
};

// A frame read back from the GPU: 8-bit RGBA, rows BOTTOM-UP (row 0 is the bottom of the screen).
struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y), origin bottom-left; x and y must be inside the image.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Draws a scene into the window's drawable, in this order:
//   1. the clear colour of the scene's camera (Camera::FindMain; black without a camera),
//   2. every shown SpriteRenderer (the background picture), full screen,
//   3. every shown, visible MeshRenderer, lit by the first shown DirectionalLight and seen through the
//      camera; instanced, so one draw call per mesh kind whatever the object count (round spheres and
//      stretched ones are two kinds: see RendererSettings::sphereImpostors),
//   4. the UI draw list, in order, over everything.
// Everything is drawn into a multisampled frame buffer, resolved into a single-sampled one (kept until
// the next Render, so ReadFrame works at any time) and copied to the window's back buffer; the caller
// presents it with Window::Swap(). Needs the window's GL context current (it stays current unless the
// app makes another one); destroy the Renderer before its Window.
class Renderer {
public:
    // Compiles the shaders and makes the meshes. On failure returns nullptr with the reason in `error`.
    static std::unique_ptr<Renderer> Create(Window& window, std::string& error,
                                            const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame. A minimised window (drawable of zero size) draws nothing.
    void Render(const Scene& scene, const UiDrawList* ui = nullptr);

    // The last rendered frame (empty before the first Render).
    FrameImage ReadFrame() const;

    struct Stats {
        int drawCalls = 0;
        int boxes = 0, spheres = 0, sprites = 0, uiQuads = 0;
        int sphereImpostors = 0;  // of the spheres, those drawn as impostors
        int imageTextures = 0;    // image textures alive after the frame
    };
    const Stats& lastFrameStats() const { return _stats; }

private:
    struct Gl;
    explicit Renderer(Window& window, const RendererSettings& settings);

    Window* _window;
    RendererSettings _settings;
    std::unique_ptr<Gl> _gl;
    Stats _stats;
};

}  // namespace engine
