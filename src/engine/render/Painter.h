#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/math/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// Draws anti-aliased shapes into a UiImage on the CPU, so the game can make its pictures (background
// pictures, icons) in code. Coordinates are in pixels of the image with the origin at its top-left
// corner and y down, as its rows are stored. Every shape is blended over what is there ("over",
// straight alpha); `softness` widens the edge (pixels) for blurred shapes. The painter gives the image a
// new version when it takes it; draw everything before the image is first shown, or call
// image.MarkChanged() after a later change.
class Painter {
public:
    // Takes `image` and sets its size; every pixel starts transparent.
    Painter(UiImage& image, int width, int height);

    int width() const { return _image->width; }
    int height() const { return _image->height; }

    void Fill(const Color& color);
    // Top row `top`, bottom row `bottom`, blended linearly between.
    void VerticalGradient(const Color& top, const Color& bottom);
    void Circle(glm::vec2 centre, float radius, const Color& color, float softness = 1.0f);
    void Ring(glm::vec2 centre, float radius, float width, const Color& color);
    // A line of `radius` around the segment a-b (rounded ends).
    void Capsule(glm::vec2 a, glm::vec2 b, float radius, const Color& color);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color);
    // Makes a disc transparent again (a hole), with an anti-aliased edge.
    void CutCircle(glm::vec2 centre, float radius);
    // Everything below the curve y = top(x) (a hill, a wave), with an edge `softness` pixels wide.
    void Below(const std::function<float(float x)>& top, const Color& color, float softness = 1.0f);

private:
    // Blends `color` with `coverage(x, y)` (0..1, at the pixel's centre) over the pixels of the box.
    void Blend(glm::vec2 min, glm::vec2 max, const Color& color,
               const std::function<float(glm::vec2 p)>& coverage);
    void BlendPixel(int x, int y, const Color& color, float coverage);

    UiImage* _image;
};

}  // namespace engine
