/*
 * Rasterises shapes by asking, for each pixel centre, how far it lies from the shape's outline.
 * That signed distance, negative inside, becomes a coverage from 0 to 1, and the pixel is blended
 * by colour alpha times coverage. Most shapes go through Blend, which clips their bounding box to
 * the image before it visits pixels; the rest clip their own loops. The constructor must have
 * sized the buffer first, since the pixel writes rely on it.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Coverage is 0.5 on the outline and runs from 1 to 0 across `softness` pixels: with softness 1,
// distance -0.5 gives 1 and +0.5 gives 0. The floor on softness avoids dividing by zero and leaves
// a hard edge.
float Coverage(float distance, float softness) {
    return std::clamp(0.5f - distance / std::max(softness, 1e-3f), 0.0f, 1.0f);
}
}  // namespace

// Keeps a pointer to the image, which must outlive the painter. Negative sizes become 0, giving an
// empty buffer that the drawing loops then skip.
Painter::Painter(UiImage& image, int width, int height) : _image(&image) {
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    image.MarkChanged();
}

// Straight-alpha "over" for one pixel. There is no bounds check here: x and y must already lie
// inside the image. White at alpha 0.5 over opaque black gives outA = 1 and 0.5 per channel,
// stored as 128.
void Painter::BlendPixel(int x, int y, const Color& color, float coverage) {
    const float a = color.a * coverage;
    if (a <= 0.0f) return;
    uint8_t* p = &_image->rgba[(static_cast<size_t>(y) * _image->width + x) * 4];
    const float dstA = p[3] / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    const float src[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        const float dst = p[c] / 255.0f;
        // Each colour is weighted by its alpha and the sum divided by the result's alpha, because
        // the stored colour is not premultiplied. Over a fully transparent pixel this yields the
        // source colour itself, not a darkened one.
        const float out = outA > 0 ? (src[c] * a + dst * dstA * (1.0f - a)) / outA : 0.0f;
        p[c] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
    }
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
}

void Painter::Blend(glm::vec2 min, glm::vec2 max, const Color& color,
                    const std::function<float(glm::vec2 p)>& coverage) {
    // Rounded outward so that partly touched pixels are visited, and clipped to the image. x1 and
    // y1 are exclusive; a box wholly outside gives an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(_image->width, static_cast<int>(std::ceil(max.x)));
    const int y1 = std::min(_image->height, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) BlendPixel(x, y, color, coverage({x + 0.5f, y + 0.5f}));
}

void Painter::Fill(const Color& color) {
    // Still a blend: a translucent colour tints what is there instead of replacing it.
    Blend({0, 0}, {width(), height()}, color, [](glm::vec2) { return 1.0f; });
}

void Painter::VerticalGradient(const Color& top, const Color& bottom) {
    // Dividing by height - 1 makes the last row reach t = 1 exactly; a picture one row high uses
    // `top`.
    const float span = static_cast<float>(std::max(height() - 1, 1));
    for (int y = 0; y < height(); ++y) {
        const float t = static_cast<float>(y) / span;
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < width(); ++x) BlendPixel(x, y, c, 1.0f);
    }
}

void Painter::Circle(glm::vec2 centre, float radius, const Color& color, float softness) {
    // Coverage reaches 0 half a softness beyond the radius, so this margin cuts nothing off.
    const glm::vec2 reach(radius + softness);
    Blend(centre - reach, centre + reach, color,
          [&](glm::vec2 p) { return Coverage(glm::length(p - centre) - radius, softness); });
}

void Painter::Ring(glm::vec2 centre, float radius, float ringWidth, const Color& color) {
    const glm::vec2 reach(radius + ringWidth);
    Blend(centre - reach, centre + reach, color, [&](glm::vec2 p) {
        // Distance to the circle at `radius`, less half the band: radius 10 and ringWidth 4 fill
        // from 8 to 12.
        return Coverage(std::fabs(glm::length(p - centre) - radius) - ringWidth * 0.5f, 1.0f);
    });
}

void Painter::Capsule(glm::vec2 a, glm::vec2 b, float radius, const Color& color) {
    const glm::vec2 reach(radius + 1.0f);
    const glm::vec2 ab = b - a;
    // When a and b coincide the floor prevents a division by zero, and the shape becomes a disc.
    const float length2 = std::max(glm::dot(ab, ab), 1e-6f);
    Blend(glm::min(a, b) - reach, glm::max(a, b) + reach, color, [&](glm::vec2 p) {
        // Position along the segment of the point nearest to p. Clamping to its ends is what
        // rounds the caps.
        const float h = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
        return Coverage(glm::length(p - a - ab * h) - radius, 1.0f);
    });
}

void Painter::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // Capped at half the shorter side, so an oversized radius gives fully rounded ends.
    const float r = std::min({radius, half.x, half.y});
    Blend(min - 1.0f, max + 1.0f, color, [&](glm::vec2 p) {
        // q is measured from the corner of the rectangle shrunk by r. With half (10, 5), r = 2 and
        // p 10 to the right of the centre, q is (2, -3) and the distance is 2 + 0 - 2 = 0: on the
        // edge.
        const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
        const float distance =
            glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        return Coverage(distance, 1.0f);
    });
}

// Scales alpha down by the disc's coverage and leaves the colour bytes as they are. Blending
// cannot do this, since it never lowers alpha.
void Painter::CutCircle(glm::vec2 centre, float radius) {
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    const int x1 = std::min(width(), static_cast<int>(std::ceil(centre.x + radius + 1)));
    const int y1 = std::min(height(), static_cast<int>(std::ceil(centre.y + radius + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float keep =
                1.0f - Coverage(glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) - radius, 1.0f);
            uint8_t& alpha = _image->rgba[(static_cast<size_t>(y) * width() + x) * 4 + 3];
            alpha = static_cast<uint8_t>(std::lround(alpha * keep));
        }
}

void Painter::Below(const std::function<float(float x)>& top, const Color& color, float softness) {
    for (int x = 0; x < width(); ++x) {
        // The curve is sampled once per column, so the soft edge is measured vertically, not
        // across the slope.
        const float edge = top(x + 0.5f);
        const int y0 = std::max(0, static_cast<int>(std::floor(edge - softness)));
        // y grows downward, so the distance turns negative, meaning inside, below the curve.
        for (int y = y0; y < height(); ++y) BlendPixel(x, y, color, Coverage(edge - (y + 0.5f), softness));
    }
}

}  // namespace engine
