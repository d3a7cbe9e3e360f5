/*
 * Works out an element's pixel rectangle from its parent's rectangle and the pixels per layout
 * unit. Resolve does one step; rectInPixels repeats it from the canvas down to this element,
 * multiplying in each scale as the canvas does when drawing. Nothing is cached, so each call
 * reflects the current values.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect RectTransform::Resolve(const UiRect& parentPixels, glm::vec2 parentPixelsPerUnit) const {
    const glm::vec2 parentSize = parentPixels.size();
    const glm::vec2 anchorLo = parentPixels.min + parentSize * anchorMin;
    const glm::vec2 anchorHi = parentPixels.min + parentSize * anchorMax;
    const glm::vec2 anchorSize = anchorHi - anchorLo;

    // With a parent 200 pixels wide, anchors 0 and 1, a sizeDelta of -20, 0.5 pixels per unit and
    // scale 1, the width is 200 - 10 = 190; a centred pivot then places it from 5 to 195.
    const glm::vec2 size = (anchorSize + sizeDelta * parentPixelsPerUnit) * scale();
    const glm::vec2 pivotAt = anchorLo + anchorSize * pivot + anchoredPosition * parentPixelsPerUnit;
    const glm::vec2 lo = pivotAt - size * pivot;
    const glm::vec2 hi = lo + size;
    // A negative scale or size mirrors the element; keep min below max.
    return {glm::min(lo, hi), glm::max(lo, hi)};
}

glm::vec2 RectTransform::scale() const {
    const glm::vec3& s = transform().localScale();
    return {s.x, s.y};
}

UiRect RectTransform::rectInPixels() const {
    std::vector<const RectTransform*> chain{this};
    const Canvas* canvas = nullptr;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if ((canvas = t->gameObject().GetComponent<Canvas>())) break;
        if (const auto* rect = t->gameObject().GetComponent<RectTransform>()) chain.push_back(rect);
    }
    UiRect pixels = canvas ? canvas->rootRect() : UiRect{{0.0f, 0.0f}, Canvas::kReferenceResolution};
    glm::vec2 pixelsPerUnit(canvas ? canvas->scaleFactor() : 1.0f);
    // The chain was gathered from this element upwards, so it is walked backwards to resolve
    // parents first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        pixels = (*it)->Resolve(pixels, pixelsPerUnit);
        pixelsPerUnit *= (*it)->scale();
    }
    return pixels;
}

}  // namespace engine
