#include "planner/LegProbe.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Math.h"
#include "planner/RouteMap.h"

namespace spinfall {

namespace {

constexpr float kCheckSeconds = 0.1f;  // how often the ball is looked up on the map

// One ball meets a few wall pieces at a time: small pools of contacts are plenty, and the default
// ones (thousands of each, cleared when made) took some 3 ms to set up for every maze.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

LegProbe::LegProbe(const std::vector<WallPiece>& walls, float ballRadius,
                   const engine::PhysicsSettings& settings)
    : _settings(settings),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())),
      _wallShape(std::make_unique<btCompoundShape>()) {
    _world->setGravity(btVector3(0, 0, 0));  // applied on the ball, turned with the maze
    _world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    _world->getSolverInfo().m_splitImpulse = settings.splitImpulse ? 1 : 0;
    _world->getSolverInfo().m_erp2 = settings.erp2;

    for (const WallPiece& piece : walls) {
        const btVector3 half(0.5f * std::abs(piece.scale.x), 0.5f * std::abs(piece.scale.y),
                             0.5f * std::abs(piece.scale.z));
        auto box = std::make_unique<btBoxShape>(half);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(piece.position.x, piece.position.y, 0));
        pose.setRotation(btQuaternion(btVector3(0, 0, 1), piece.rotationZ * engine::kDeg2Rad));
        _wallShape->addChildShape(pose, box.get());
        _boxes.push_back(std::move(box));
    }
    btRigidBody::btRigidBodyConstructionInfo wallInfo(0.0f, nullptr, _wallShape.get());
    wallInfo.m_friction = settings.wallFriction;
    wallInfo.m_restitution = settings.wallRestitution;
    _walls = std::make_unique<btRigidBody>(wallInfo);
    _world->addRigidBody(_walls.get());

    _ballShape = std::make_unique<btSphereShape>(std::max(ballRadius, 1e-3f));
    const float mass = settings.ballMass;
    btVector3 inertia;
    _ballShape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ballInfo(mass, nullptr, _ballShape.get(), inertia);
    ballInfo.m_friction = settings.ballFriction;
    ballInfo.m_restitution = settings.ballRestitution;
    ballInfo.m_linearDamping = settings.ballLinearDamping;
    ballInfo.m_angularDamping = settings.ballAngularDamping;
    _ball = std::make_unique<btRigidBody>(ballInfo);
    _ball->setActivationState(DISABLE_DEACTIVATION);
    _ball->setLinearFactor(btVector3(1, 1, 0));  // the keepers hold it in the maze's plane
    _world->addRigidBody(_ball.get());
}

LegProbe::~LegProbe() {
    _world->removeRigidBody(_ball.get());
    _world->removeRigidBody(_walls.get());
}

LegProbe::Outcome LegProbe::Play(glm::vec2 p, glm::vec2 v, const Leg& leg, const RouteMap& map) {
    PlanBudget unlimited;
    return RunNow(PlayTask(p, v, leg, map, unlimited));
}

PlanTask<LegProbe::Outcome> LegProbe::PlayTask(glm::vec2 p, glm::vec2 v, Leg leg, const RouteMap& map,
                                               PlanBudget& budget) {
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(p.x, p.y, 0));
    _ball->setWorldTransform(start);
    _ball->setInterpolationWorldTransform(start);
    _ball->setLinearVelocity(btVector3(v.x, v.y, 0));
    _ball->setAngularVelocity(btVector3(0, 0, 0));
    _ball->clearForces();
    // Contacts kept from the last play belong to another place.
    _world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(_ball->getBroadphaseHandle(),
                                                                            _dispatcher.get());

    const float g = _settings.gravity * _settings.gravityScale;
    const float span = leg.toDegrees - leg.fromDegrees;
    const float turnSeconds = std::abs(span) / std::max(leg.degreesPerSecond, 1.0f);
    const float spin =
        turnSeconds > 0 ? std::copysign(leg.degreesPerSecond * engine::kDeg2Rad, span) : 0.0f;  // rad/s
    const float total = turnSeconds + leg.settleSeconds;
    Outcome outcome;
    float sinceCheck = 0;
    for (float t = 0; t < total; t += kStep) {
        co_await budget.Pause();
        const bool turning = t < turnSeconds;
        const float angle =
            (turning ? leg.fromDegrees + span * (t / turnSeconds) : leg.toDegrees) * engine::kDeg2Rad;
        const float w = turning ? spin : 0.0f;
        const btVector3& at = _ball->getWorldTransform().getOrigin();
        const btVector3& vel = _ball->getLinearVelocity();
        // In the maze's frame: gravity turned back by the spin, the turn's outward pull w^2 r and its
        // sideways pull on a moving ball -2 w x v. The maze starts and stops turning at once; the
        // jolt of that is left out.
        btVector3 a(-g * std::sin(angle), -g * std::cos(angle), 0);
        a += w * w * btVector3(at.x(), at.y(), 0);
        a += -2.0f * w * btVector3(-vel.y(), vel.x(), 0);
        _ball->setGravity(a);  // the world applies it in the step
        _world->stepSimulation(kStep, 0, kStep);

        sinceCheck += kStep;
        if (sinceCheck >= kCheckSeconds) {
            sinceCheck = 0;
            const btVector3& now = _ball->getWorldTransform().getOrigin();
            const std::optional<float> d = map.Distance(glm::vec2(now.x(), now.y()));
            if (d && *d <= 0) {
                outcome.out = true;
                break;
            }
            const float settled = t - turnSeconds;
            if (!turning && settled >= leg.minSettleSeconds &&
                _ball->getLinearVelocity().length() < leg.stoppedSpeed)
                break;
        }
    }
    const btVector3& end = _ball->getWorldTransform().getOrigin();
    outcome.position = glm::vec2(end.x(), end.y());
    co_return outcome;
}

}  // namespace spinfall
