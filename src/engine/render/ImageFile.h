#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/UiDrawList.h"

namespace engine {

// Reads a PNG, JPEG or other picture that stb_image knows into RGBA rows top-down. On failure returns
// nothing and puts the reason in `error`.
std::optional<UiImage> LoadImageFile(const std::string& path, std::string& error);

// Writes 8-bit RGBA pixels as an opaque RGB PNG (alpha is dropped). `bottomUp` says that the first row of
// `rgba` is the bottom of the picture (as GL reads it); the file is always written upright. The file is
// written whole or not at all (see WriteFileAtomically): returns false with the reason in `error` when
// any step fails, a full disk included, and then `path` is left as it was.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp,
              std::string& error);

}  // namespace engine
