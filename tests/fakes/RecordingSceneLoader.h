#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"

namespace engine::fakes {

// A scene loader that loads nothing and records every name it is asked for, in order. With
// `sharedCalls` set it also records "LoadScene(name)" there, to check the order against the
// recording service fakes.
class RecordingSceneLoader final : public SceneLoader {
public:
    std::vector<std::string> names;
    std::vector<std::string>* sharedCalls = nullptr;

    bool LoadScene(const std::string& name) override {
        names.push_back(name);
        if (sharedCalls != nullptr) sharedCalls->push_back("LoadScene(" + name + ")");
        return true;
    }
};

}  // namespace engine::fakes
