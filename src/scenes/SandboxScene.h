#pragma once

#include "engine/core/Scene.h"

namespace spinfall {

inline constexpr const char* kSandboxSceneName = "Sandbox";

// The physics sandbox: one ring of radius 11 with a gap at the top, 100 balls inside, the ring turned
// by dragging around the screen centre (at most 500 degrees per second), the frame rate in a label.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace spinfall
