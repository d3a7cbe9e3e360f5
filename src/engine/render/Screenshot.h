#pragma once

#include <string>

namespace engine {

class Renderer;

// Writes the renderer's last frame (the resolved multisampled image, exactly what was presented) to
// `path` as an upright PNG of the drawable's size. Call after Renderer::Render; works before or after
// Window::Swap. Logs one line either way: "screenshot written to ..." once the whole file is on the
// disk, or the reason it is not (no frame yet, the file cannot be written in full); returns whether
// it was written.
bool WriteScreenshot(const Renderer& renderer, const std::string& path);

}  // namespace engine
