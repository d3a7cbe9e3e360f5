/*
 * Turns the label's string into a straight-alpha image and draws that image as one quad.
 * AppendQuads reduces the settings to a key in whole pixels and packed colours, calls Rasterize
 * only when that key differs from the last one, then aligns the result in the element's rectangle.
 * Rasterize renders each line to a coverage mask and composites the masks into the image, leaving
 * the padding it added in members that AppendQuads needs for placement. Image rows run downward
 * while layout runs upward, so vertical offsets change sign between the two.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/ui/FontCache.h"

namespace engine {
namespace {

// The coverage of a line of glyphs, one byte per pixel, rows top-down.
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// An empty line or a failed render gives a 0 x 0 mask, which Composite draws as nothing; the line
// still takes its height in the block.
Mask RenderMask(TTF_Font* font, const std::string& line) {
    Mask mask;
    if (line.empty()) return mask;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return mask;
    // The alpha is read below as the top byte of a 32-bit pixel, which holds only for ARGB8888.
    SDL_Surface* surface = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? rendered
                               : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (surface) {
        mask.width = surface->w;
        mask.height = surface->h;
        mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
        SDL_LockSurface(surface);
        for (int y = 0; y < mask.height; ++y) {
            // Rows are stepped in bytes by the pitch, since a surface may pad its rows beyond
            // width * 4.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < mask.width; ++x)
                mask.alpha[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(surface);
        // Without a conversion both pointers name the same surface, which must be freed once.
        if (surface != rendered) SDL_FreeSurface(surface);
    }
    SDL_FreeSurface(rendered);
    return mask;
}

// Packs as 0xRRGGBBAA, clamping each channel to 0..1 first. Black with alpha 0.45 gives 0.45 * 255
// = 114.75, rounded to 115, so 0x00000073.
uint32_t Pack(const Color& c, bool withAlpha) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | (withAlpha ? byte(c.a) : 255u);
}

// Draws `mask` tinted with the packed colour `rgba` over the straight-alpha image at (left, top).
void Composite(UiImage& image, const Mask& mask, int left, int top, uint32_t rgba) {
    const float r = static_cast<float>(rgba >> 24 & 255), g = static_cast<float>(rgba >> 16 & 255),
                b = static_cast<float>(rgba >> 8 & 255), a = static_cast<float>(rgba & 255) / 255.0f;
    for (int y = 0; y < mask.height; ++y) {
        const int iy = top + y;
        if (iy < 0 || iy >= image.height) continue;
        for (int x = 0; x < mask.width; ++x) {
            const int ix = left + x;
            if (ix < 0 || ix >= image.width) continue;
            const float sa = a * mask.alpha[static_cast<size_t>(y) * mask.width + x] / 255.0f;
            // Zero coverage must leave the pixel's edge colour alone, and skipping it also keeps
            // outA above zero for the divisions below.
            if (sa <= 0.0f) continue;
            uint8_t* d = &image.rgba[(static_cast<size_t>(iy) * image.width + ix) * 4];
            const float da = d[3] / 255.0f;
            // The image isn't premultiplied, so colours are weighted by their alphas and divided
            // by the resulting alpha. White at 0.5 over opaque black: outA = 0.5 + 1 * 0.5 = 1,
            // and each channel becomes 255 * 0.5 / 1, rounded to 128.
            const float outA = sa + da * (1.0f - sa);
            const float keep = da * (1.0f - sa);
            d[0] = static_cast<uint8_t>(std::lround((r * sa + d[0] * keep) / outA));
            d[1] = static_cast<uint8_t>(std::lround((g * sa + d[1] * keep) / outA));
            d[2] = static_cast<uint8_t>(std::lround((b * sa + d[2] * keep) / outA));
            d[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
        }
    }
}

std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one line means the result is never empty; "a\n" gives "a" and an empty second
    // line, which adds to the block's height.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

// Rounding to pixels here lets small changes of canvas scale keep the same image: font size 48 at
// scale 1.5 or 1.501 is 72 pixels either way.
Text::Key Text::MakeKey(float canvasScale) const {
    Key key;
    key.text = text;
    key.font = font;
    key.pixelSize = static_cast<int>(std::lround(fontSize * canvasScale));
    // A positive width never rounds away: 1 unit at scale 0.3 still gives 1 pixel.
    key.outline =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * canvasScale))) : 0;
    key.shadow = glm::ivec2(glm::round(shadowOffset * canvasScale));
    // The fill's alpha is left out of the key and applied to the quad instead, which is why a fade
    // costs no new image.
    key.fill = Pack(color, false);
    // Colours of an absent outline or shadow are stored as 0, so changing them doesn't force a
    // rebuild. Rasterize also reads a zero shadow colour as "no shadow".
    key.outlineRgba = key.outline > 0 ? Pack(outlineColor, true) : 0;
    key.shadowRgba = key.shadow != glm::ivec2(0) ? Pack(shadowColor, true) : 0;
    key.align = horizontalAlign;
    return key;
}

void Text::Rasterize(const Key& key) {
    // Cleared before the early returns, so empty text or a missing font leaves an empty image
    // rather than the previous label.
    _image.width = _image.height = 0;
    _image.rgba.clear();
    _padLeft = _padRight = _padTop = _padBottom = 0;
    _image.MarkChanged();

    FontCache& fonts = FontCache::Instance();
    TTF_Font* fill = key.text.empty() ? nullptr : fonts.Get(key.font, key.pixelSize);
    if (!fill) return;
    TTF_Font* outlined = key.outline > 0 ? fonts.Get(key.font, key.pixelSize, key.outline) : nullptr;
    // If the outlined font can't be had, the text is drawn without an outline and gets no padding
    // for one.
    const int outline = outlined ? key.outline : 0;

    const std::vector<std::string> lines = SplitLines(key.text);
    std::vector<Mask> fills, outlines;
    int blockWidth = 0;
    for (const std::string& line : lines) {
        fills.push_back(RenderMask(fill, line));
        if (outlined) outlines.push_back(RenderMask(outlined, line));
        blockWidth = std::max(blockWidth, fills.back().width);
    }
    if (blockWidth == 0) return;
    const int lineSkip = TTF_FontLineSkip(fill);
    // Line skips separate the lines and the last one takes the full font height: 3 lines with skip
    // 50 and height 56 make 2 * 50 + 56 = 156 rows.
    const int blockHeight = (static_cast<int>(lines.size()) - 1) * lineSkip + TTF_FontHeight(fill);

    // The shadow offset in image rows runs downward.
    const glm::ivec2 shadow(key.shadow.x, -key.shadow.y);
    // The outline pads all four sides, the shadow only the side it falls on. With outline 2 and
    // key.shadow (4, -4), shadow is (4, 4): left and top get 2, right and bottom 6.
    _padLeft = outline + std::max(0, -shadow.x);
    _padRight = outline + std::max(0, shadow.x);
    _padTop = outline + std::max(0, -shadow.y);
    _padBottom = outline + std::max(0, shadow.y);
    _image.width = _padLeft + blockWidth + _padRight;
    _image.height = _padTop + blockHeight + _padBottom;
    // Clear pixels take the colour of the outermost layer, so that filtering at the edges of a scaled
    // label blends toward that colour instead of toward black.
    const uint32_t edge = key.shadowRgba ? key.shadowRgba : outlined ? key.outlineRgba : key.fill;
    _image.rgba.resize(static_cast<size_t>(_image.width) * _image.height * 4);
    for (size_t p = 0; p < _image.rgba.size(); p += 4) {
        _image.rgba[p] = static_cast<uint8_t>(edge >> 24);
        _image.rgba[p + 1] = static_cast<uint8_t>(edge >> 16);
        _image.rgba[p + 2] = static_cast<uint8_t>(edge >> 8);
        _image.rgba[p + 3] = 0;
    }

    // Lines align within the widest one: in a 200-pixel block a 151-pixel line has 49 spare, so
    // centring shifts it by 24.
    auto lineLeft = [&](size_t i) {
        const int spare = blockWidth - fills[i].width;
        const int offset = key.align == HorizontalAlign::kLeft     ? 0
                           : key.align == HorizontalAlign::kCenter ? spare / 2
                                                                   : spare;
        return _padLeft + offset;
    };
    auto lineTop = [&](size_t i) { return _padTop + static_cast<int>(i) * lineSkip; };
    // Back to front: the shadow of the whole silhouette, the outline, then the glyphs.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (key.shadowRgba == 0) break;
        const Mask& silhouette = outlined ? outlines[i] : fills[i];
        // The outlined glyphs extend beyond the plain ones, so their mask starts `outline` pixels
        // further left and up to surround the fill.
        Composite(_image, silhouette, lineLeft(i) - outline + shadow.x, lineTop(i) - outline + shadow.y,
                  key.shadowRgba);
    }
    // Each layer is finished for all lines before the next starts, so one line's shadow or outline
    // can't cover a neighbour's glyphs.
    for (size_t i = 0; i < lines.size() && outlined; ++i)
        Composite(_image, outlines[i], lineLeft(i) - outline, lineTop(i) - outline, key.outlineRgba);
    for (size_t i = 0; i < lines.size(); ++i) Composite(_image, fills[i], lineLeft(i), lineTop(i), key.fill);
}

void Text::AppendQuads(UiDrawList& list, const UiRect& pixels, const GraphicContext& context) {
    const Key key = MakeKey(context.canvasScale);
    if (!_built || !(key == _key)) {
        Rasterize(key);
        _key = key;
        _built = true;
    }
    if (_image.empty()) return;

    const glm::vec2 scale = context.localScale;
    // The padding is excluded, so adding a shadow doesn't shift the glyphs: an image 208 wide with
    // pads 2 and 6 aligns as 200.
    const glm::vec2 block(static_cast<float>(_image.width - _padLeft - _padRight) * scale.x,
                          static_cast<float>(_image.height - _padTop - _padBottom) * scale.y);
    glm::vec2 blockMin = pixels.min;
    switch (horizontalAlign) {
        case HorizontalAlign::kLeft:
            blockMin.x = pixels.min.x;
            break;
        case HorizontalAlign::kCenter:
            blockMin.x = pixels.center().x - block.x * 0.5f;
            break;
        case HorizontalAlign::kRight:
            blockMin.x = pixels.max.x - block.x;
            break;
    }
    switch (verticalAlign) {
        case VerticalAlign::kTop:
            blockMin.y = pixels.max.y - block.y;
            break;
        case VerticalAlign::kMiddle:
            blockMin.y = pixels.center().y - block.y * 0.5f;
            break;
        case VerticalAlign::kBottom:
            blockMin.y = pixels.min.y;
            break;
    }
    // Steps back from the glyph block to the whole image's corner; y runs up here, so the lower
    // corner needs the bottom padding.
    glm::vec2 min = blockMin - glm::vec2(_padLeft * scale.x, _padBottom * scale.y);
    // Unscaled text lands on whole pixels, so its glyphs stay sharp.
    if (scale == glm::vec2(1.0f)) min = glm::round(min);
    const glm::vec2 size(_image.width * scale.x, _image.height * scale.y);
    const Color& tint = this->tint();
    // The quad points at this component's own image, so the component must outlive the list's use.
    // The fill colour is already in the pixels, so only its alpha joins the tint: 0.5 * 0.8 gives
    // 0.4.
    list.quads.push_back(UiQuad{.min = min,
                                .max = min + size,
                                .color = {tint.r, tint.g, tint.b, color.a * tint.a},
                                .image = &_image});
}

}  // namespace engine
