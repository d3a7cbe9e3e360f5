#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A filled rectangle: flat `color`, or `texture` multiplied by `color`. Without a texture the corners
// can be rounded: `cornerRadius` (layout units) is drawn from a shared anti-aliased rounded-rect
// texture cut into nine pieces, so the corners stay round however the rectangle is stretched.
class Image : public Graphic {
public:
    const UiImage* texture = nullptr;  // must outlive the scene's frames; nullptr: plain colour
    float cornerRadius = 0.0f;         // layout units; ignored when a texture is set
    bool preserveAspect = false;       // fit the texture inside the rectangle, centred, keeping its shape

    void AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) override;

    // The white rounded-corner texture used for cornerRadius: kRoundedCornerTexels on each corner and
    // two flat texels between them.
    static constexpr int kRoundedCornerTexels = 32;
    static const UiImage& RoundedCornerTexture();
};

}  // namespace engine
