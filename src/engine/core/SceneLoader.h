#pragma once

#include <string>

namespace engine {

// Loads a scene by name, for components (a settings save reloads the game, the start-up gate picks
// the first scene). The scene manager provides it through the service registry; tests use a
// recording fake. The load takes effect at the end of the current frame.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // False, changing nothing, for a name that no scene is registered under.
    virtual bool LoadScene(const std::string& name) = 0;
};

}  // namespace engine
