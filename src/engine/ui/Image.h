#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A filled rectangle: flat `color`, or `texture` multiplied by `color`. Without a texture the corners
// can be rounded: `cornerRadius` (layout units) is drawn from a shared anti-aliased rounded-rect
// texture cut into nine pieces, so the corners stay round however the rectangle is stretched.
//
// `rotation` turns what is drawn (plain, textured or rounded) about the centre of the element's
// rectangle. It is drawing only: layout, hit tests and the children's rectangles stay upright.
class Image : public Graphic {
public:
    const UiImage* texture = nullptr;  // must outlive the scene's frames; nullptr: plain colour
    float cornerRadius = 0.0f;         // layout units; ignored when a texture is set
    bool preserveAspect = false;       // fit the texture inside the rectangle, centred, keeping its shape
    float rotation = 0.0f;             // degrees, counter-clockwise on screen, about the rectangle's centre

    void AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) override;

    // The white rounded-corner texture used for cornerRadius: kRoundedCornerTexels on each corner and
    // kRoundedFlatTexels of flat edge between them. The corners are large enough that a big circle
    // (a badge, a disc) stays sharp when magnified, and mipmaps keep small corners smooth; the flat
    // band is wide enough that the stretched edge pieces never sample the curve at the mip levels a
    // small element uses.
    static constexpr int kRoundedCornerTexels = 128;
    static constexpr int kRoundedFlatTexels = 16;
    static const UiImage& RoundedCornerTexture();
};

}  // namespace engine
