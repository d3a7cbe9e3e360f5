/*
 * Assembles a maze scene for tests: level manager, score popups, a ball pool, a wall pool and the
 * maze that refers to them. Build stores the level, creates the objects and wires their pointers
 * within one scene builder, so the links are complete before the scene begins. Tests call Build
 * first and then reach the parts through the fixture's pointers.
 */
#pragma once

#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "maze/MazePart.h"
#include "pool/Pool.h"
#include "pool/ScoreIncrementDisplayMgr.h"
#include "pool/ScoreIncrementOutput.h"
#include "support/SceneFixture.h"

namespace spinfall::testing {

// One maze with its pools and managers, and no physics or drawing: balls stay where a test puts them.
class MazeFixture : public SceneFixture {
protected:
    // Creates a pool whose pieces carry a single component of type T. The factory captures nothing
    // and finds its scene through the owner it is given, so it can be called after this function
    // has returned. Call it from inside a scene builder, so that size and factory are set before
    // the pool fills.
    template <class T>
    static Pool& MakePool(engine::Scene& s, const char* name, int size, engine::Transform* parent = nullptr) {
        Pool& pool = s.CreateObject(name, parent).AddComponent<Pool>();
        pool.size = size;
        pool.poolPart = [](engine::GameObject& owner) -> IPoolable& {
            return owner.scene().CreateObject("piece", &owner.transform()).AddComponent<T>();
        };
        return pool;
    }

    // Builds the scene with the given stored level.
    void Build(int level = 1) {
        services.Set<engine::Settings>(&settings);
        // Stored before Load so that the level is in place before any component exists.
        settings.SetInt(LevelMgr::kLevelKey, level);
        Load([this](engine::Scene& s) {
            levelMgr = &s.CreateObject("LevelMgr").AddComponent<LevelMgr>();
            popups = &s.CreateObject("Popups").AddComponent<ScoreIncrementDisplayMgr>();
            // Built by hand, since a popup needs a RectTransform and a Text beside its output
            // component, which is added last so that both are already there.
            popups->scoreIncrementPool = &s.CreateObject("PopupPool").AddComponent<Pool>();
            popups->scoreIncrementPool->size = 50;
            popups->scoreIncrementPool->poolPart = [](engine::GameObject& owner) -> IPoolable& {
                engine::GameObject& popup = owner.scene().CreateObject("popup", &owner.transform());
                popup.AddComponent<engine::RectTransform>();
                popup.AddComponent<engine::Text>();
                return popup.AddComponent<ScoreIncrementOutput>();
            };
            ballsPool = &MakePool<Ball>(s, "BallsPool", 1000);
            engine::GameObject& mazeObject = s.CreateObject("Maze");
            maze = &mazeObject.AddComponent<Maze>();
            // The wall pool hangs under the maze object and its pieces move with it; the ball pool
            // stays at the scene root.
            maze->mazeParts = &MakePool<MazePart>(s, "Walls", 500, &mazeObject.transform());
            maze->ballsPool = ballsPool;
            maze->balls = &s.CreateObject("Balls", &mazeObject.transform());
            maze->frontKeeper = &s.CreateObject("FrontKeeper", &mazeObject.transform());
            maze->backKeeper = &s.CreateObject("BackKeeper", &mazeObject.transform());
            maze->levelMgr = levelMgr;
            maze->scoreIncrementDisplayMgr = popups;
        });
    }

    // Physics steps only (no frame): one per call.
    void FixedSteps(int n) { StepFrames(n, engine::Time::kFixedDeltaTime); }

    engine::MemorySettings settings;
    // Null until Build runs. The scene owns these objects, so another Build replaces the pointers
    // and earlier copies must be dropped.
    LevelMgr* levelMgr = nullptr;
    ScoreIncrementDisplayMgr* popups = nullptr;
    Pool* ballsPool = nullptr;
    Maze* maze = nullptr;
};

}  // namespace spinfall::testing
