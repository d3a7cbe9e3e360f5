#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a UI tree. The elements are the descendants of the canvas's object that carry a
// RectTransform (an object without one hides its subtree from the UI); the canvas itself covers the
// whole window.
//
// Scaling: layout units are those of a 1080 x 1920 portrait reference screen. The canvas scales them
// to the window by one uniform factor, the smaller of width / 1080 and height / 1920, so the whole
// reference screen always fits inside the window: on a window of another shape the canvas is 1080
// units wide or 1920 units tall and longer in the other direction, and elements anchored to the
// edges move out with the edges. Nothing laid out inside the reference screen is ever cut off.
//
// Order: elements are drawn and hit in hierarchy order, depth first: a child over its parent, a later
// sibling (and its subtree) over an earlier one. Hidden objects are neither drawn nor hit.
//
// The canvas registers itself with the scene's UiSystem when it wakes; the app normally talks to the
// UiSystem, which covers every canvas of the scene.
class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    // Canvases with a higher order are drawn over (and hit before) those with a lower one.
    int sortOrder = 0;

    // The window size in pixels that HitTest and rectInPixels use; BuildDrawList sets it too. Until
    // told, the canvas assumes a window of the reference size.
    void SetScreenSize(glm::vec2 screenSizePixels);
    glm::vec2 screenSize() const { return _screenSize; }
    // Window pixels per layout unit.
    float scaleFactor() const { return _scaleFactor; }
    // The canvas's own rectangle: the whole window.
    UiRect rootRect() const { return {{0.0f, 0.0f}, _screenSize}; }

    // The quads of every shown graphic, in drawing order, for a window of the given size.
    UiDrawList BuildDrawList(glm::vec2 screenSizePixels);
    void AppendDrawList(UiDrawList& list, glm::vec2 screenSizePixels);

    // The topmost shown element whose raycastTarget is set and whose rectangle contains the point
    // (window pixels, origin bottom-left); nullptr when the point is over no such element.
    RectTransform* HitTest(glm::vec2 screenPoint) const;

protected:
    void Awake() override;

private:
    // Calls visit(rect, pixels, localScale) for every shown element in drawing order.
    template <class Visit>
    void ForEachElement(Visit&& visit) const;

    glm::vec2 _screenSize = kReferenceResolution;
    float _scaleFactor = 1.0f;
};

}  // namespace engine
