#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What a graphic needs to know about where it is drawn.
struct GraphicContext {
    float canvasScale = 1.0f;    // window pixels per layout unit of the canvas
    glm::vec2 localScale{1.0f};  // product of the local scales of the element and its ancestors
    glm::vec2 pixelsPerUnit() const { return canvasScale * localScale; }
};

// Something a UI element draws: the base of Image and Text. It sits on an object that has a
// RectTransform under a Canvas; the canvas asks it for its quads in hierarchy order.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Drawn only while true (and while its object is shown). Lets an input field hide its
    // placeholder without hiding an object.
    bool enabled = true;

    // A multiplier for `color` owned by a Button whose target this is (pressed and disabled looks).
    const Color& tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    // Adds this graphic's quads for an element at `pixels`. Called by the canvas only.
    virtual void AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) = 0;

protected:
    Color TintedColor() const {
        return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
    }

private:
    Color _tint = Color::White();
};

}  // namespace engine
