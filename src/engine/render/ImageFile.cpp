/*
 * Moves pictures between disk and 8-bit pixel buffers. The two implementation macros compile stb's
 * code into this unit, so another unit defining them would clash at link time. Loading copies the
 * decoded pixels into a UiImage; writing drops alpha, flips the rows if asked, encodes to memory
 * and passes the bytes to the atomic writer.
 */
#include "engine/render/ImageFile.h"

#include <vector>

#include "engine/storage/AtomicFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

std::optional<UiImage> LoadImageFile(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` still receives the
    // file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        error = "cannot read image " + path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    UiImage image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the product is computed in size_t. The copy lets stb's buffer
    // be freed right after.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp,
              std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "cannot write " + path + ": empty picture";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // With height 4 and bottomUp set, output row 0 reads source row 3.
        const int sourceRow = bottomUp ? height - 1 - y : y;
        const uint8_t* source = rgba + static_cast<size_t>(sourceRow) * width * 4;
        uint8_t* target = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) target[x * 3 + c] = source[x * 4 + c];
    }
    // Encoded in memory first: stb's file writer reports only whether the file opened, so a full disk
    // would pass for success. The atomic write checks every step and never leaves a torn file.
    std::string png;
    // stb may deliver the file in several pieces, so each one is appended. The lambda captures
    // nothing, which lets it convert to stb's function pointer; the string travels through
    // `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        error = "cannot encode " + path + " as PNG";
        return false;
    }
    return WriteFileAtomically(path, png, error);
}

}  // namespace engine
