#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace spinfall {

// What the page's test API reports of the running game, as one JSON object:
//   {"scene","screen","level","subLevel","score","ballsLeft","buttons":[{"name","x","y","w","h"}],
//    "frame"}
// `frame` counts the frames run so far (a test sees the game running from it).
// `screen` is the game scene's screen (start, play, finish, settings, pause), else the scene's own
// name in lower case. Buttons are those a finger would hit now (shown, and the topmost element at
// their centre), with rectangles in CSS pixels from the page's top-left corner: `cssPerPixel` is the
// page's CSS pixels per drawable pixel (1 / devicePixelRatio), `drawableSize` the canvas in pixels.
std::string PageStateJson(const engine::Scene& scene, glm::vec2 drawableSize, float cssPerPixel, int frame);

}  // namespace spinfall
