/*
 * Builds a snapshot of the running game as JSON, for a page to read. The screen is worked out from
 * which menus are visible, the level figures come from the game's managers, and the buttons from a
 * hit test at each one's centre. Nothing is kept between calls and the scene is only read.
 */
#include "app/WebState.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "ui/UIMgr.h"

namespace spinfall {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

std::string ScreenOf(const engine::Scene& scene) {
    const auto* game = scene.FindFirst<GameSystem>();
    // A scene without the game has no such screens, so one named "Sandbox" reports "sandbox".
    if (!game || !game->uiMgr) return Lower(scene.name());
    const UIMgr& ui = *game->uiMgr;
    // The order decides when several are visible: pause and settings win over a menu that is still
    // active beneath them.
    if (ui.isPauseShown()) return "pause";
    if (ui.isSettingsShown()) return "settings";
    if (Shown(ui.finishMenu)) return "finish";
    if (Shown(ui.startMenu)) return "start";
    if (Shown(ui.gameMenu)) return "play";
    return "none";
}

// The name a test taps a button by: its id, as scripted input uses it, else its object's name.
std::string ButtonName(const engine::Button& button) {
    return button.id.empty() ? button.gameObject().name() : button.id;
}

}  // namespace

std::string PageStateJson(const engine::Scene& scene, glm::vec2 drawableSize, float cssPerPixel, int frame) {
    // Every key is present from the start, so a reader finds null, not a missing key, where the
    // scene has no such value.
    nlohmann::json state = {{"scene", scene.name()}, {"screen", ScreenOf(scene)}, {"level", nullptr},
                            {"subLevel", nullptr},   {"score", nullptr},          {"ballsLeft", nullptr}};
    if (const auto* game = scene.FindFirst<GameSystem>(); game && game->gameMgr) {
        const GameMgr& flow = *game->gameMgr;
        state["subLevel"] = flow.curMaze();
        if (flow.levelMgr) {
            state["level"] = flow.levelMgr->GetLevel();
            state["score"] = flow.levelMgr->GetScore();
        }
        const int maze = flow.curMaze();
        // Guards the index and the slot, so ballsLeft stays null when there is no current maze.
        if (maze >= 0 && maze < GameMgr::kMazeCount && flow.mazes[static_cast<size_t>(maze)])
            state["ballsLeft"] = flow.mazes[static_cast<size_t>(maze)]->ballsList.size();
    }

    nlohmann::json buttons = nlohmann::json::array();
    if (const auto* ui = scene.FindSystem<engine::UiSystem>()) {
        for (const auto& object : scene.objects()) {
            const auto* button = object->GetComponent<engine::Button>();
            const auto* rect = object->GetComponent<engine::RectTransform>();
            if (!button || !rect || !button->isActive() || !button->interactable()) continue;
            // On a canvas 1920 pixels high with cssPerPixel 0.5, a top edge at 1900 gives a y of
            // 10.
            const engine::UiRect pixels = rect->rectInPixels();
            const glm::vec2 centre = (pixels.min + pixels.max) * 0.5f;
            const engine::RectTransform* hit = ui->HitTest(centre);
            // The hit may be a child of the button, such as its label, so the nearest button at or
            // above it is compared. A button covered at its centre by something else is left out.
            if (!hit || hit->gameObject().GetComponentInParent<engine::Button>() != button) continue;
            // UI pixels grow upwards from the bottom-left corner; the page's grow down from the top.
            buttons.push_back({{"name", ButtonName(*button)},
                               {"x", pixels.min.x * cssPerPixel},
                               {"y", (drawableSize.y - pixels.max.y) * cssPerPixel},
                               {"w", (pixels.max.x - pixels.min.x) * cssPerPixel},
                               {"h", (pixels.max.y - pixels.min.y) * cssPerPixel}});
        }
    }
    state["buttons"] = std::move(buttons);
    state["frame"] = frame;
    return state.dump();
}

}  // namespace spinfall
