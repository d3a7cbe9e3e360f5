#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalAlign { kLeft, kCenter, kRight };
enum class VerticalAlign { kTop, kMiddle, kBottom };

// A text label. The text (UTF-8; '\n' starts a new line) is rasterised with SDL_ttf into an image
// that is kept and drawn as one quad; it is made again only when the text, the font, the size in
// pixels (font size times the canvas scale), the colour's red, green and blue, the outline, the
// shadow or the alignment change. Changing only the alpha of `color` (a fade) or the object's local
// scale (a pop) does not re-rasterise: alpha tints the quad, the local scale stretches it.
//
// The text block is aligned inside the element's rectangle and may overflow it; there is no wrapping.
// An outline and a drop shadow keep light text readable over the 3D scene.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48.0f;  // layout units per em
    // A fontconfig pattern, or the path of a font file.
    std::string font = "DejaVu Sans:bold";
    HorizontalAlign horizontalAlign = HorizontalAlign::kCenter;
    VerticalAlign verticalAlign = VerticalAlign::kMiddle;
    float outlineWidth = 0.0f;  // layout units; 0: no outline
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    glm::vec2 shadowOffset{0.0f};  // layout units, x right and y up; (0, 0): no shadow
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};

    void AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) override;

    // The last rasterised image (empty before the first draw, for empty text, or without a font).
    // Its version changes each time it is made again.
    const UiImage& image() const { return _image; }

private:
    struct Key {
        std::string text, font;
        int pixelSize = 0, outline = 0;
        glm::ivec2 shadow{0};
        uint32_t fill = 0, outlineRgba = 0, shadowRgba = 0;
        HorizontalAlign align = HorizontalAlign::kCenter;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(float canvasScale) const;
    void Rasterize(const Key& key);

    Key _key;
    bool _built = false;
    UiImage _image;
    // Pixels of `_image` around the glyph box (outline and shadow), for alignment.
    int _padLeft = 0, _padRight = 0, _padTop = 0, _padBottom = 0;
};

}  // namespace engine
