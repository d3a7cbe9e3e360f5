/*
 * Reads the renderer's kept frame back into memory, encodes it as a PNG and turns each outcome
 * into one log line and a bool.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {

bool WriteScreenshot(const Renderer& renderer, const std::string& path) {
    const FrameImage frame = renderer.ReadFrame();
    if (frame.rgba.empty()) {
        LogError("screenshot " + path + ": nothing has been rendered yet");
        return false;
    }
    std::string error;
    // The frame's rows start at the bottom of the screen, while the picture must come out upright.
    if (!WritePng(path, frame.width, frame.height, frame.rgba.data(), true, error)) {
        LogError("cannot write the screenshot: " + error);
        return false;
    }
    LogInfo("screenshot written to " + path + " (" + std::to_string(frame.width) + "x" +
            std::to_string(frame.height) + ")");
    return true;
}

}  // namespace engine
