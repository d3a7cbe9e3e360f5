#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// An axis-aligned rectangle, [min, max). In window pixels (origin bottom-left, y up) unless said
// otherwise.
struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const UiRect&) const = default;
};

// Places a UI element inside its parent's rectangle (the canvas, or the RectTransform of the parent
// object). Every value is in UI layout units of the parent except the fractions:
//  - anchorMin/anchorMax: corners of the anchor box as fractions (0..1) of the parent's rectangle.
//    Equal anchors pin the element to one point; different anchors stretch it with the parent.
//  - pivot: the element's own reference point as a fraction of its size ((0.5, 0.5) is the centre).
//  - anchoredPosition: where the pivot sits, relative to the anchor box's point at `pivot`.
//  - sizeDelta: the element's size minus the anchor box's size (its plain size for equal anchors).
// The object's local scale (x, y) scales the element about its pivot, and its children with it; the
// transform's position and rotation play no part in UI layout.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // Whether this element takes pointer hits (see Canvas::HitTest). Buttons and input fields set it
    // on themselves when they wake; panels that should swallow touches set it explicitly.
    bool raycastTarget = false;

    // Sets both anchors, e.g. SetAnchors({0, 0}, {1, 1}) to stretch over the whole parent.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // This element's rectangle given its parent's rectangle in pixels and the parent's pixels per
    // layout unit along x and y. The canvas walk uses it top-down.
    UiRect Resolve(const UiRect& parentPixels, glm::vec2 parentPixelsPerUnit) const;
    // The factor that this element's local scale applies to its children's pixels per unit.
    glm::vec2 scale() const;

    // This element's rectangle in window pixels, found by walking up to its canvas, at the canvas's
    // current screen size. Outside any canvas the parent is taken as a 1080 x 1920 screen at one
    // pixel per unit.
    UiRect rectInPixels() const;
};

}  // namespace engine
