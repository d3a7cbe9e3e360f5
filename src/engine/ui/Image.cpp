/*
 * Turns an image element into quads in one of three ways, tried in this order: one textured quad,
 * up to nine pieces of a shared rounded-corner texture, or one plain quad. The shared texture is
 * computed from a distance formula on first use and kept. It is white with the shape held in its
 * alpha, so one texture serves every colour. Quads point to their textures without owning them, so
 * a texture must outlive the draw lists that use it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

UiImage MakeRoundedCornerTexture() {
    constexpr int kRadius = Image::kRoundedCornerTexels;
    constexpr int kSize = 2 * kRadius + Image::kRoundedFlatTexels;
    UiImage image;
    image.width = kSize;
    image.height = kSize;
    // Everything starts white and opaque; the loop below rewrites only the fourth byte of each
    // texel, its alpha.
    image.rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
    // Signed distance to a rounded square filling the texture; one texel of smooth edge.
    const glm::vec2 half(kSize * 0.5f);
    // Half the side of the square that remains when the radius is taken off: 272 / 2 - 128 = 8
    // texels. Its corners are the centres of the four corner arcs.
    const glm::vec2 inner = half - glm::vec2(static_cast<float>(kRadius));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Taking the absolute value folds the four quadrants into one, so a single arc centre
            // serves all corners. The 0.5 samples at texel centres.
            const glm::vec2 p = glm::abs(glm::vec2(x + 0.5f, y + 0.5f) - half) - inner;
            const float distance =
                glm::length(glm::max(p, glm::vec2(0.0f))) + std::min(std::max(p.x, p.y), 0.0f) - kRadius;
            // Coverage falls from 1 to 0 as the distance goes from -0.5 to 0.5. In the corner
            // texel p is (127.5, 127.5), the distance about 52 and the alpha 0; halfway along an
            // edge the distance is -0.5 and the alpha 255.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            image.rgba[(static_cast<size_t>(y) * kSize + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    image.MarkChanged();
    return image;
}

// The nine pieces each turn about their own centre in the renderer; moving those centres by the same
// turn about the rectangle's centre makes the whole rounded rectangle turn as one.
void AppendNineSlice(UiDrawList& list, const UiRect& pixels, glm::vec2 radius, const Color& color,
                     float rotationDegrees) {
    const UiImage& texture = Image::RoundedCornerTexture();
    const float corner = static_cast<float>(Image::kRoundedCornerTexels) / texture.width;
    const float flat =
        static_cast<float>(Image::kRoundedCornerTexels + Image::kRoundedFlatTexels) / texture.width;
    // The cuts lie one radius in from each edge, while the texture cuts stay at 128/272 and
    // 144/272. A rectangle 100 pixels wide with radius 20 is cut at 0, 20, 80 and 100: the corners
    // keep their size and only the middle stretches.
    const float xs[4] = {pixels.min.x, pixels.min.x + radius.x, pixels.max.x - radius.x, pixels.max.x};
    const float ys[4] = {pixels.min.y, pixels.min.y + radius.y, pixels.max.y - radius.y, pixels.max.y};
    const float uv[4] = {0.0f, corner, flat, 1.0f};
    const glm::vec2 centre = pixels.center();
    const float s = std::sin(glm::radians(rotationDegrees)), c = std::cos(glm::radians(rotationDegrees));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // When the radius is half the size the two inner cuts meet, the middle pieces are
            // empty, and four corners make the whole shape.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            glm::vec2 min{xs[column], ys[row]}, max{xs[column + 1], ys[row + 1]};
            if (rotationDegrees != 0.0f) {
                // At 90 degrees a piece centred 40 pixels right of the rectangle's centre moves to
                // 40 pixels above it.
                const glm::vec2 d = (min + max) * 0.5f - centre;
                const glm::vec2 moved =
                    centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c) - (min + max) * 0.5f;
                min += moved;
                max += moved;
            }
            list.quads.push_back(UiQuad{.min = min,
                                        .max = max,
                                        .color = color,
                                        .image = &texture,
                                        .uvMin = {uv[column], uv[row]},
                                        .uvMax = {uv[column + 1], uv[row + 1]},
                                        .rotation = rotationDegrees});
        }
    }
}

}  // namespace

// The static keeps one address for the whole run, which the quads rely on.
const UiImage& Image::RoundedCornerTexture() {
    static const UiImage texture = MakeRoundedCornerTexture();
    return texture;
}

void Image::AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) {
    const Color tinted = TintedColor();
    const glm::vec2 size = pixels.size();
    // This also keeps the division by size.y below from dividing by zero.
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    if (texture) {
        UiRect area = pixels;
        if (preserveAspect && texture->width > 0 && texture->height > 0) {
            const float aspect = static_cast<float>(texture->width) / texture->height;
            // The side that runs out first sets the size. A square texture in a 200 x 100 element
            // gets 100 x 100, with 50 pixels free on the left and right.
            const glm::vec2 fitted = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                              : glm::vec2(size.x, size.x / aspect);
            area = {pixels.center() - fitted * 0.5f, pixels.center() + fitted * 0.5f};
        }
        list.quads.push_back(UiQuad{
            .min = area.min, .max = area.max, .color = tinted, .image = texture, .rotation = rotation});
        return;
    }
    if (cornerRadius > 0.0f) {
        // Capping the radius at half the size keeps opposite corners from overlapping. A radius of
        // 34 units at 0.5 pixels per unit is 17 pixels, but only 10 vertically on an element 20
        // pixels high.
        const glm::vec2 radius = glm::min(glm::vec2(cornerRadius) * context.pixelsPerUnit(), size * 0.5f);
        AppendNineSlice(list, pixels, radius, tinted, rotation);
        return;
    }
    list.quads.push_back(UiQuad{.min = pixels.min, .max = pixels.max, .color = tinted, .rotation = rotation});
}

}  // namespace engine
