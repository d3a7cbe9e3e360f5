/*
 * Paints the game's backgrounds, pointing hand and icons with Painter strokes. Draw makes a square
 * image, passes a Painter on it to one drawing function and returns the finished picture;
 * function-local statics keep the results, so later calls return the same objects. Strokes lie
 * over earlier ones, which makes their order part of each picture. Pixel y runs downwards from the
 * top edge, so a larger y is lower in the picture.
 */
#include "ui/Artwork.h"

#include <cmath>
#include <functional>

#include "engine/math/Math.h"
#include "engine/random/Random.h"
#include "engine/render/Painter.h"

namespace spinfall {

namespace {

using engine::Color;
using engine::Painter;
using engine::UiImage;
using glm::vec2;

constexpr float kS = static_cast<float>(Artwork::kBackgroundSize);
constexpr float kTwoPi = 6.2831855f;

// A gentle wave: y = base + amplitude * sin(phase + x * waves * 2 pi / width).
std::function<float(float)> Wave(float base, float amplitude, float waves, float phase) {
    // Captured by value, because the returned function outlives the parameters. With base 338 and
    // amplitude 18 the curve stays between 320 and 356, whatever the phase.
    return [=](float x) { return base + amplitude * std::sin(phase + x * waves * kTwoPi / kS); };
}

// The bands go from far to near, each covering the foot of the one before. Their curves never
// cross: the first dips to 0.66 * 512 + 18 = 356 at the lowest, and the second rises to 0.74 * 512
// - 22 = 357 at the highest.
void Hills(Painter& p) {
    p.VerticalGradient({0.95f, 0.93f, 1.0f, 1}, {0.86f, 0.91f, 1.0f, 1});
    p.Circle({kS * 0.74f, kS * 0.24f}, 56, {1.0f, 0.94f, 0.80f, 0.9f}, 10);
    p.Below(Wave(kS * 0.66f, 18, 1.2f, 0.4f), {0.80f, 0.91f, 0.82f, 1}, 2);
    p.Below(Wave(kS * 0.74f, 22, 0.9f, 2.1f), {0.72f, 0.87f, 0.77f, 1}, 2);
    p.Below(Wave(kS * 0.84f, 16, 1.4f, 4.0f), {0.64f, 0.83f, 0.72f, 1}, 2);
}

void Sea(Painter& p) {
    p.VerticalGradient({0.93f, 0.97f, 1.0f, 1}, {0.82f, 0.91f, 0.98f, 1});
    for (int i = 0; i < 4; ++i) {
        const float t = static_cast<float>(i);
        // From i = 0 to 3 the base sinks from 307 to 445, while the waves get flatter (9 to 6
        // pixels) and closer together (2 to 3.5 across the width).
        p.Below(Wave(kS * (0.60f + 0.09f * t), 9 - t, 2.0f + 0.5f * t, 1.3f * t),
                {0.74f - 0.04f * t, 0.87f - 0.03f * t, 0.97f, 0.75f}, 2);
    }
}

void Dunes(Painter& p) {
    p.VerticalGradient({1.0f, 0.97f, 0.92f, 1}, {0.98f, 0.90f, 0.80f, 1});
    p.Circle({kS * 0.28f, kS * 0.22f}, 44, {1.0f, 0.88f, 0.72f, 0.8f}, 8);
    p.Below(Wave(kS * 0.64f, 26, 0.6f, 0.0f), {0.97f, 0.87f, 0.74f, 1}, 3);
    p.Below(Wave(kS * 0.76f, 30, 0.5f, 2.5f), {0.95f, 0.82f, 0.68f, 1}, 3);
    p.Below(Wave(kS * 0.88f, 20, 0.8f, 1.0f), {0.93f, 0.78f, 0.64f, 1}, 3);
}

void Bubbles(Painter& p) {
    p.VerticalGradient({0.92f, 0.99f, 0.96f, 1}, {0.80f, 0.93f, 0.91f, 1});
    // The fixed seed gives the same bubbles in each run.
    engine::RandomGenerator random(7);
    for (int i = 0; i < 26; ++i) {
        // Braces evaluate left to right, so x takes the first number and y the second; parentheses
        // would leave that order open.
        const vec2 c{random.Range(0.0f, kS), random.Range(0.0f, kS)};
        const float r = random.Range(10.0f, 46.0f);
        p.Circle(c, r, {1, 1, 1, 0.35f}, 2);
        p.Ring(c, r, 2.5f, {0.70f, 0.88f, 0.84f, 0.6f});
    }
}

void Clouds(Painter& p) {
    p.VerticalGradient({0.86f, 0.92f, 1.0f, 1}, {0.95f, 0.97f, 1.0f, 1});
    const vec2 clouds[] = {{0.22f, 0.18f}, {0.70f, 0.32f}, {0.35f, 0.62f}, {0.82f, 0.80f}, {0.12f, 0.90f}};
    for (const vec2 c : clouds) {
        const vec2 centre = c * kS;
        for (const vec2 puff : {vec2{-34, 6}, vec2{0, -10}, vec2{34, 4}, vec2{12, 12}})
            p.Circle(centre + puff, 30, {1, 1, 1, 0.75f}, 8);
    }
}

void Dusk(Painter& p) {
    p.VerticalGradient({0.90f, 0.89f, 1.0f, 1}, {1.0f, 0.88f, 0.88f, 1});
    engine::RandomGenerator random(11);
    for (int i = 0; i < 60; ++i) {
        // Stars stay in the upper 70% (y up to 358), clear of the hill, whose crest is at 0.86 *
        // 512 - 12 = 428.
        const vec2 c{random.Range(0.0f, kS), random.Range(0.0f, kS * 0.7f)};
        p.Circle(c, random.Range(1.2f, 2.6f), {1, 1, 1, 0.8f});
    }
    p.Circle({kS * 0.70f, kS * 0.20f}, 38, {1.0f, 0.98f, 0.92f, 0.9f}, 3);
    p.Below(Wave(kS * 0.86f, 12, 1.0f, 0.7f), {0.93f, 0.80f, 0.86f, 1}, 2);
}

void Stripes(Painter& p) {
    p.VerticalGradient({1.0f, 0.95f, 0.93f, 1}, {0.99f, 0.90f, 0.90f, 1});
    for (int i = -6; i < 12; ++i) {
        // A stripe moves 307 pixels to the right on its way up, so the row has to start well left
        // of the picture or the upper left corner would stay bare. The ends lie 20 pixels outside,
        // more than the radius of 14, which hides the round caps.
        const float x = static_cast<float>(i) * 64.0f;
        p.Capsule({x, kS + 20}, {x + kS * 0.6f, -20}, 14, {1, 1, 1, 0.35f});
    }
}

UiImage Draw(int size, const std::function<void(Painter&)>& draw) {
    UiImage image;
    Painter painter(image, size, size);
    draw(painter);
    // Comes after the last stroke, so that the change covers the whole picture.
    image.MarkChanged();
    return image;
}

}  // namespace

const std::vector<const UiImage*>& Artwork::BackgroundPictures() {
    // Owns the pictures. The list is const once built, so the addresses taken from it below stay
    // valid.
    static const std::vector<UiImage> images = [] {
        std::vector<UiImage> list;
        for (auto* draw : {Hills, Sea, Dunes, Bubbles, Clouds, Dusk, Stripes})
            list.push_back(Draw(kBackgroundSize, draw));
        return list;
    }();
    // Pointers are taken only from the finished list; taken while it was still growing, they could
    // dangle after a push_back.
    static const std::vector<const UiImage*> pictures = [] {
        std::vector<const UiImage*> list;
        for (const UiImage& image : images) list.push_back(&image);
        return list;
    }();
    return pictures;
}

const UiImage& Artwork::Finger() {
    static const UiImage image = Draw(kFingerSize, [](Painter& p) {
        const Color ink{0.12f, 0.14f, 0.30f, 1};
        const Color skin{1, 1, 1, 1};
        // The header measures the fingertip from the bottom, hence 1 - y: the tip is at about
        // (110, 36). Every stroke is placed relative to it, so the hand follows the pivot
        // constants.
        const vec2 tip{kFingertipX * kFingerSize, (1 - kFingertipY) * kFingerSize};
        p.Ring(tip, 30, 7, {0.30f, 0.55f, 1.0f, 0.85f});
        p.Ring(tip, 48, 4, {0.30f, 0.55f, 1.0f, 0.45f});
        // The outline is each shape drawn larger in ink, then the hand in white over it.
        for (const float grow : {7.0f, 0.0f}) {
            // The whole hand is drawn in ink before any of it is drawn in white, so ink shows only
            // round the joined shape and not between palm and fingers. The index finger, for
            // example, has radius 29 and then 22.
            const Color c = grow > 0 ? ink : skin;
            p.Capsule(tip + vec2{0, 6}, tip + vec2{0, 112}, 22 + grow, c);     // index finger
            p.Capsule(tip + vec2{34, 88}, tip + vec2{34, 120}, 20 + grow, c);  // folded fingers
            p.Capsule(tip + vec2{66, 98}, tip + vec2{66, 128}, 19 + grow, c);
            p.Capsule(tip + vec2{94, 112}, tip + vec2{94, 138}, 17 + grow, c);
            p.Capsule(tip + vec2{-20, 150}, tip + vec2{-48, 112}, 18 + grow, c);  // thumb
            // The corner radius grows with the box, which keeps the outline 7 pixels wide round
            // the corners too.
            p.RoundedRect(tip + vec2{-22 - grow, 96 - grow}, tip + vec2{112 + grow, 208 + grow}, 46 + grow,
                          c);
        }
    });
    return image;
}

const UiImage& Artwork::Gear() {
    static const UiImage image = Draw(kIconSize, [](Painter& p) {
        const vec2 c(kIconSize * 0.5f);
        const Color white{1, 1, 1, 1};
        p.Circle(c, 38, white);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kTwoPi / 8;
            const vec2 d{std::cos(a), std::sin(a)};
            // Teeth start at 36, inside the disc's radius of 38, so no gap shows. They end at 50 +
            // 9 = 59, within the 64 pixels from centre to edge.
            p.Capsule(c + d * 36.0f, c + d * 50.0f, 9, white);
        }
        // The hole comes last, as it has to go through the finished disc.
        p.CutCircle(c, 17);
    });
    return image;
}

const UiImage& Artwork::Podium() {
    static const UiImage image = Draw(kIconSize, [](Painter& p) {
        const Color white{1, 1, 1, 1};
        // The bars share their foot at y = 112, so a smaller top means a taller bar: 50, 82 and 34
        // pixels.
        p.RoundedRect({14, 62}, {44, 112}, 6, white);
        p.RoundedRect({49, 30}, {79, 112}, 6, white);
        p.RoundedRect({84, 78}, {114, 112}, 6, white);
        p.Circle({64, 14}, 9, white);
    });
    return image;
}

const UiImage& Artwork::PauseBars() {
    static const UiImage image = Draw(kIconSize, [](Painter& p) {
        const Color white{1, 1, 1, 1};
        p.RoundedRect({30, 22}, {54, 106}, 8, white);
        p.RoundedRect({74, 22}, {98, 106}, 8, white);
    });
    return image;
}

const UiImage& Artwork::Cross() {
    static const UiImage image = Draw(kIconSize, [](Painter& p) {
        const Color white{1, 1, 1, 1};
        p.Capsule({34, 34}, {94, 94}, 9, white);
        p.Capsule({94, 34}, {34, 94}, 9, white);
    });
    return image;
}

}  // namespace spinfall
