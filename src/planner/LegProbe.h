#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsSettings.h"
#include "maze/WallBuilders.h"
#include "planner/PlanTask.h"

class btBoxShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSphereShape;

namespace spinfall {

class RouteMap;

// A small physics world of one maze's walls and one ball, for trying a turn of the maze before the
// autoplay makes it. It works in the maze's own frame: the walls stand still and gravity turns the
// other way, with the pull of the turn itself (outward, and sideways on a moving ball) added, so a
// ball moves in it as one in the turning maze does, momentum and all. The ball
// rolls and slides with the game's friction and bounce; it meets no other ball.
class LegProbe {
public:
    LegProbe(const std::vector<WallPiece>& walls, float ballRadius, const engine::PhysicsSettings& settings);
    ~LegProbe();
    LegProbe(const LegProbe&) = delete;
    LegProbe& operator=(const LegProbe&) = delete;

    static constexpr float kStep = 0.01f;  // s per simulated step

    struct Leg {
        float fromDegrees = 0;  // the maze's spin at the start
        float toDegrees = 0;    // and at the end of the turn
        float degreesPerSecond = 30;
        float settleSeconds = 2;        // longest wait after the turn
        float minSettleSeconds = 0.4f;  // the wait ends once the ball is slower than stoppedSpeed after this
        float stoppedSpeed = 0.3f;
    };
    struct Outcome {
        glm::vec2 position{0.0f};  // maze frame, where the ball is at the end
        bool out = false;  // it left the walls (the map gives it no distance above 0)
    };
    // Plays the leg on a ball at p moving at v (maze frame); map tells when it is out.
    Outcome Play(glm::vec2 p, glm::vec2 v, const Leg& leg, const RouteMap& map);
    // The same in slices of the budget (see PlanTask). Plays of one probe must not overlap.
    PlanTask<Outcome> PlayTask(glm::vec2 p, glm::vec2 v, Leg leg, const RouteMap& map, PlanBudget& budget);

private:
    engine::PhysicsSettings _settings;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btBoxShape>> _boxes;
    std::unique_ptr<btCompoundShape> _wallShape;
    std::unique_ptr<btRigidBody> _walls;
    std::unique_ptr<btSphereShape> _ballShape;
    std::unique_ptr<btRigidBody> _ball;
};

}  // namespace spinfall
