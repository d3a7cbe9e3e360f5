#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace spinfall {

class LevelMgr;

// Shows the best score on the Text of its own object ("Best 1234"), from the start of the scene on,
// and follows it when a run beats it. Shows nothing while the best score is 0.
class BestScoreLabel : public engine::Component {
public:
    LevelMgr* levelMgr = nullptr;  // set with the scene
    std::string prefix = "Best ";

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();

    engine::Text* _text = nullptr;
    int64_t _shown = -1;
};

}  // namespace spinfall
