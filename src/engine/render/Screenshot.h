#pragma once

#include <string>

namespace engine {

class Renderer;

// Writes the renderer's last frame (the resolved multisampled image, exactly what was presented) to
// `path` as an upright PNG of the drawable's size. Call after Renderer::Render; works before or after
// Window::Swap. Returns false, after logging the reason, when there is no frame yet or the file cannot
// be written.
bool WriteScreenshot(const Renderer& renderer, const std::string& path);

}  // namespace engine
