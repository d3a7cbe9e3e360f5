#include "engine/ui/FontCache.h"

#include <algorithm>
#include <cctype>

#ifdef __EMSCRIPTEN__
#include "engine/platform/Web.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__

// The browser has no fontconfig: the page packs the two DejaVu Sans faces the game uses, and a
// pattern ("DejaVu Sans:bold") picks one by its style. Any other family gets DejaVu Sans, as
// fontconfig's fallback would.
std::optional<std::string> MatchPackedFont(const std::string& name) {
    const size_t colon = name.find(':');
    const std::string family = name.substr(0, colon);
    std::string style = colon == std::string::npos ? "" : name.substr(colon + 1);
    std::transform(style.begin(), style.end(), style.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (family != "DejaVu Sans")
        LogWarning("UI text: font '" + family + "' is not packed with the page, using DejaVu Sans");
    const bool bold = style.find("bold") != std::string::npos;
    return std::string(web::kFontDir) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

#else

// Copies the characters, because fontconfig's strings belong to their pattern and go away with it.
std::string AsString(const FcChar8* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

bool SameFamily(const std::string& a, const std::string& b) {
    // The form of std::equal with both ends also rejects names of different length. The characters
    // are taken as unsigned because std::tolower is undefined for negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Asks fontconfig for the best file for `pattern`. Fontconfig falls back to any installed font when
// the family is missing; that is accepted with a warning, since some text beats none.
std::optional<std::string> MatchWithFontconfig(const std::string& name) {
    // Loaded once and kept: scanning the font directories is the slow part.
    static FcConfig* const config = FcInitLoadConfigAndFonts();
    if (!config) {
        LogError("UI text: fontconfig could not load its configuration; text is not drawn");
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) {
        LogError("UI text: '" + name + "' is not a valid font name; text in it is not drawn");
        return std::nullopt;
    }
    FcChar8* requested = nullptr;
    const std::string family =
        FcPatternGetString(pattern, FC_FAMILY, 0, &requested) == FcResultMatch ? AsString(requested) : "";
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);

    std::optional<std::string> file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = AsString(path);
        bool sameFamily = family.empty();
        FcChar8* matched = nullptr;
        for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch;
             ++i)
            sameFamily = SameFamily(AsString(matched), family);
        if (!sameFamily)
            LogWarning("UI text: font '" + family + "' is not installed, using " + *file +
                       " instead (install " + FontCache::kFontPackage + ")");
    } else {
        LogError("UI text: no font found for '" + name + "'; install the Debian package " +
                 FontCache::kFontPackage + " (text is not drawn)");
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

#endif

}  // namespace

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down. Failed entries hold nullptr and
    // are skipped.
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_ttfReady) TTF_Quit();
}

bool FontCache::EnsureTtf() {
    // The separate "tried" flag makes a failed start final, so it is logged once and not repeated
    // for every text drawn.
    if (!_ttfTried) {
        _ttfTried = true;
        _ttfReady = TTF_Init() == 0;
        if (!_ttfReady)
            LogError(std::string("UI text: SDL_ttf failed to start (") + TTF_GetError() + "); no text");
    }
    return _ttfReady;
}

std::optional<std::string> FontCache::FindFile(const std::string& name) {
    if (auto it = _files.find(name); it != _files.end()) return it->second;
    std::optional<std::string> file;
    if (!name.empty() && name.front() == '/')
        file = name;
    else
#ifdef __EMSCRIPTEN__
        file = MatchPackedFont(name);
#else
        file = MatchWithFontconfig(name);
#endif
    _files[name] = file;
    return file;
}

TTF_Font* FontCache::Get(const std::string& name, int pixelSize, int outlinePixels) {
    if (pixelSize <= 0 || !EnsureTtf()) return nullptr;
    // The outline is a property of the opened font, so plain and outlined text of the same size
    // need separate entries.
    const auto key = std::make_tuple(name, pixelSize, outlinePixels);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;

    TTF_Font* font = nullptr;
    if (const auto file = FindFile(name)) {
        font = TTF_OpenFont(file->c_str(), pixelSize);
        if (!font) {
            // Log once per file: any size of a file that failed will fail the same way.
            const bool firstFailure = std::none_of(_fonts.begin(), _fonts.end(), [&](const auto& entry) {
                return std::get<0>(entry.first) == name && entry.second == nullptr;
            });
            // The current failure enters the map only at the end of Get, so a null entry found
            // here comes from an earlier size or outline.
            if (firstFailure)
                LogError("UI text: cannot open font " + *file + " (" + TTF_GetError() +
                         "); install the Debian package " + kFontPackage + " (text is not drawn)");
        } else if (outlinePixels > 0) {
            TTF_SetFontOutline(font, outlinePixels);
        }
    }
    _fonts[key] = font;
    return font;
}

}  // namespace engine
