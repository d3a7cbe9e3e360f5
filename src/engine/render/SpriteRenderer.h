#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// The background picture: drawn over the whole screen behind everything else, scaled to cover the
// screen with its aspect kept (the overhang is cropped evenly on both sides), multiplied by `color`.
// Drawn while its object is shown and `sprite` is set; the image must outlive the component's use of
// it (see UiImage).
class SpriteRenderer : public Component {
public:
    const UiImage* sprite = nullptr;
    Color color = Color::White();
};

}  // namespace engine
