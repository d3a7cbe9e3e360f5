/*
 * Turns the objects under a canvas into a list of quads, or finds the one element under a point.
 * Both use the same depth-first walk, so what is drawn on top is also what gets hit. Each
 * rectangle is worked out from its parent's on the way down and none is stored. Both results
 * depend on the window size kept in the canvas: building a draw list sets it, while a hit test
 * uses whatever size was set last.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Depth first over the shown children of `node`, parents before children, siblings in order.
template <class Visit>
void VisitChildren(const Transform& node, const UiRect& parentPixels, float canvasScale,
                   glm::vec2 parentScale, Visit& visit) {
    for (const Transform* child : node.children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        // Resolve applies the element's own scale, so it gets only the ancestors' scale here; the
        // own scale joins the product afterwards. With a canvas scale of 0.5 and an own scale of
        // 2, a sizeDelta of 100 adds 100 * 0.5 * 2 = 100 pixels.
        const UiRect pixels = rect->Resolve(parentPixels, canvasScale * parentScale);
        const glm::vec2 scale = parentScale * rect->scale();
        visit(*rect, pixels, scale);
        VisitChildren(*child, pixels, canvasScale, scale, visit);
    }
}

}  // namespace

void Canvas::Awake() {
    scene().System<UiSystem>().Register(*this);
}

void Canvas::SetScreenSize(glm::vec2 screenSizePixels) {
    // At least one pixel each way, so a window of size 0 still gives a scale factor above 0.
    _screenSize = glm::max(screenSizePixels, glm::vec2(1.0f));
    _scaleFactor = std::min(_screenSize.x / kReferenceResolution.x, _screenSize.y / kReferenceResolution.y);
}

template <class Visit>
void Canvas::ForEachElement(Visit&& visit) const {
    VisitChildren(transform(), rootRect(), _scaleFactor, glm::vec2(1.0f), visit);
}

UiDrawList Canvas::BuildDrawList(glm::vec2 screenSizePixels) {
    UiDrawList list;
    AppendDrawList(list, screenSizePixels);
    return list;
}

void Canvas::AppendDrawList(UiDrawList& list, glm::vec2 screenSizePixels) {
    SetScreenSize(screenSizePixels);
    const float canvasScale = _scaleFactor;
    ForEachElement([&](RectTransform& rect, const UiRect& pixels, glm::vec2 localScale) {
        const GraphicContext context{canvasScale, localScale};
        // An object may carry several graphics; they are drawn in component order, the last on
        // top.
        for (const auto& component : rect.gameObject().components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled)
                graphic->AppendQuads(list, pixels, context);
    });
}

RectTransform* Canvas::HitTest(glm::vec2 screenPoint) const {
    RectTransform* topmost = nullptr;
    ForEachElement([&](RectTransform& rect, const UiRect& pixels, glm::vec2) {
        // The walk goes from bottom to top, so the last match wins and it cannot stop at the
        // first.
        if (rect.raycastTarget && pixels.Contains(screenPoint)) topmost = &rect;
    });
    return topmost;
}

}  // namespace engine
