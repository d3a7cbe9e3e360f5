#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Math.h"

namespace engine {

// A fresh value for UiImage::version, unique in the process, so that a new image never looks like an
// older one that happened to live at the same address.
inline uint64_t NextUiImageVersion() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Pixels on the CPU that the renderer shows as a texture: 8-bit RGBA, straight (not premultiplied)
// alpha, `width * height * 4` bytes, rows TOP-DOWN (the first row of `rgba` is the top of the picture,
// as SDL surfaces and stb_image give them).
//
// Identity: the renderer keys its texture on the image's address and re-uploads whenever `version`
// differs from the one it uploaded. Whoever changes `rgba` (or the size) calls MarkChanged(). An image
// must live as long as any draw list or sprite that points at it (its owner, e.g. a Text component,
// lives as long as its scene). Textures of images that are not drawn for a while are freed.
struct UiImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = NextUiImageVersion();

    void MarkChanged() { version = NextUiImageVersion(); }
    bool empty() const {
        return width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4;
    }
};

// One screen rectangle of the UI, drawn over the 3D scene. Coordinates are in drawable pixels with the
// origin at the bottom-left corner, y up. The colour multiplies the image (or is drawn flat without
// one); uv (0, 0) is the image's bottom-left corner, (1, 1) its top-right.
struct UiQuad {
    glm::vec2 min{0, 0}, max{0, 0};
    Color color = Color::White();
    const UiImage* image = nullptr;
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    float rotation = 0;  // degrees, counter-clockwise on screen, about the centre of [min, max]
};

// The UI of one frame, drawn in order (later quads over earlier ones) after everything else.
struct UiDrawList {
    std::vector<UiQuad> quads;
};

}  // namespace engine
