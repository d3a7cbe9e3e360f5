#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace engine {

// The fonts of the UI, opened with SDL_ttf and kept for the life of the process. SDL_ttf is
// initialised on first use; it needs no window, so headless runs get text too.
//
// A font is named by a fontconfig pattern ("DejaVu Sans:bold") or by the path of a font file (any
// name starting with '/'). When a font cannot be found or opened, the error (naming the Debian
// package that provides the game's fonts) is logged once per name and Get returns nullptr; text in
// that font is then simply not drawn.
class FontCache {
public:
    static FontCache& Instance();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `pixelSize` pixels per em, drawing glyph outlines `outlinePixels` thick when above 0.
    TTF_Font* Get(const std::string& name, int pixelSize, int outlinePixels = 0);

    // The file that a name resolves to; nullopt, logged once, when there is none.
    std::optional<std::string> FindFile(const std::string& name);

    static constexpr const char* kFontPackage = "fonts-dejavu-core";

private:
    FontCache() = default;
    bool EnsureTtf();

    bool _ttfTried = false;
    bool _ttfReady = false;
    std::map<std::string, std::optional<std::string>> _files;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> _fonts;  // nullptr: failed to open
};

}  // namespace engine
