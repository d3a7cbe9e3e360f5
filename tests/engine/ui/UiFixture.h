#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace engine::testing {

// A begun scene with one canvas on a 540 x 960 window (half the reference size, so every layout
// unit is half a pixel). Elements are added after the scene has begun, so their components wake at
// once.
class UiFixture : public spinfall::testing::SceneFixture {
protected:
    static constexpr glm::vec2 kScreen{540.0f, 960.0f};

    void SetUp() override {
        Load([this](Scene& s) { canvas = &s.CreateObject("Canvas").AddComponent<Canvas>(); });
        ui = &scene().System<UiSystem>();
        ui->SetScreenSize(kScreen);
    }

    // A centred element of `size` units at `position` units from the parent's centre.
    RectTransform& AddElement(const std::string& name, glm::vec2 size, glm::vec2 position = {0.0f, 0.0f},
                              Transform* parent = nullptr) {
        GameObject& object = scene().CreateObject(name, parent ? parent : &canvas->transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    // One pointer sample, then one frame, as the app does.
    void Pointer(glm::vec2 point, bool down) {
        ui->HandlePointer(point, down);
        StepFrames(1);
    }

    Canvas* canvas = nullptr;
    UiSystem* ui = nullptr;
};

}  // namespace engine::testing
