#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace engine {

class BoxCollider;
class KinematicCompound;
class RigidBody;
class SpringJoint;

// The scene's Bullet world (`scene.System<PhysicsWorld>()`, made by the first physics component that
// is shown). After every FixedUpdate of a physics step it:
//   1. takes what game code changed since the last step: boxes shown, hidden, switched or placed
//      (compounds rebuilt once), transforms written to balls (moved to their bodies), balls shown
//      (into Bullet's world, where they now stand), springs' rest lengths still to measure;
//   2. plans each kinematic compound's motion from its pose at the last step to its object's pose now
//      and chooses the sub-step count from the fastest wall point;
//   3. steps Bullet; before every sub-step the compounds move to their interpolated pose with their
//      velocities set, forces are cleared, gravity applied again and the springs' forces added;
//   4. after every sub-step, puts back on its side every ball that went through a compound's wall box
//      (the wall guard);
//   5. writes every ball's pose into its transform.
//
// Choices, measured on the development machine (Bullet 3.24, one core; bench/physics_bench.cpp and
// tests/engine/physics):
//   - One kinematic compound per maze, posed every sub-step (the pose set once per step lets the walls
//     jump and leak at any sub-step count). CCD off and no speed cap: both made leaks worse.
//   - Sub-steps: see PhysicsSettings (adaptive count + wall guard); figures in the report of the
//     physics benchmark and in PhysicsSettings.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return _settings; }
    // Takes effect from the next step; ball and wall values apply to bodies made afterwards.
    void SetSettings(const PhysicsSettings& settings);

    // Starts the simulation afresh with what is shown now: a new Bullet world, into which every ball,
    // box and compound goes again in the order it first joined this one, walls posed where they stand
    // (no motion from their last pose), no time carried over. Bullet's world keeps history (the order
    // of its objects and pairs, its broadphase tree, its leftover time), and the slightest difference
    // grows in a crowd of balls, so without this a level would not play the same after other levels
    // as it does first. Velocities and springs are left as they are.
    void Restart();

    // What the last step did, for tools and benchmarks.
    struct StepStats {
        int subSteps = 0;
        double cpuMs = 0;     // thread CPU time of the whole step, ms
        double guardMs = 0;   // of which the wall guard
        int guardFixes = 0;   // balls put back on their side of a wall
        float wallSpeed = 0;  // fastest wall point used for the sub-step count, units/s
        int bodies = 0;       // balls simulated
        int rebuilds = 0;     // compounds rebuilt before the step
        int manifolds = 0;    // contact manifolds after the step (pairs of touching bounds)
        int poolManifolds = 0;   // of which in the manifold pool (the rest came from the heap)
        int poolAlgorithms = 0;  // collision algorithms in their pool after the step
    };
    const StepStats& lastStep() const { return _stats; }
    int64_t totalGuardFixes() const { return _totalGuardFixes; }
    int64_t steps() const { return _steps; }

    void AfterFixedUpdate(float dt) override;

    // --- Used by the physics components, not by game code. ---
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddBox(BoxCollider& box);
    void RemoveBox(BoxCollider& box);
    void BoxSwitched(BoxCollider& box);
    void AddCompound(KinematicCompound& compound);
    void RemoveCompound(KinematicCompound& compound);
    void AddSpring(SpringJoint& spring);
    void RemoveSpring(SpringJoint& spring);
    btDiscreteDynamicsWorld& bullet() { return *_world; }

private:
    static void PreTick(btDynamicsWorld* world, float subDt);
    static void PostTick(btDynamicsWorld* world, float subDt);

    // Adds item to list (its index with it), noting when it first joined; and puts a list back into
    // that order.
    template <class T>
    void Insert(std::vector<T*>& list, T& item);
    template <class T>
    static void SortByJoining(std::vector<T*>& list);
    void MakeBulletWorld();
    // Takes every ball, box and compound out of Bullet's world, marked to go back in at the next step.
    void LeaveBullet();
    void ApplySolverSettings(bool soft);
    void UseBroadphase(PhysicsSettings::Broadphase kind, float halfExtent);
    void SyncBoxes();
    void AttachBox(BoxCollider& box);
    void DetachBox(BoxCollider& box);
    void RebuildCompound(KinematicCompound& compound);
    static void BuildGuardGrid(KinematicCompound& compound);
    void PushBodies();
    void EnterBodies();  // shown since the last step, in the list's order
    void MeasureRestLengths();
    void PlanCompounds(float dt);
    int ChooseSubSteps(float dt);
    void BeforeSubStep();
    void AfterSubStep();
    void ApplySprings();
    // Puts back every ball whose path from starts (world places when each compound was at its pose
    // `from`) to where it is now (each compound at `to`) went through a wall box; returns how many.
    int GuardWalls(const std::vector<btVector3>& starts, bool wholeStep);
    void FinishCompounds();
    void PullBodies();

    PhysicsSettings _settings;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _boxSphere;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    PhysicsSettings::Broadphase _broadphaseKind = PhysicsSettings::Broadphase::kDbvt;
    float _broadphaseHalfExtent = 0;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<RigidBody*> _bodies;
    std::vector<BoxCollider*> _boxes;
    std::vector<KinematicCompound*> _compounds;
    std::vector<SpringJoint*> _springs;
    std::vector<btVector3> _subStart;   // every body's position at the start of the sub-step
    std::vector<btVector3> _stepStart;  // and at the start of the step

    StepStats _stats;
    int64_t _totalGuardFixes = 0;
    int64_t _steps = 0;
    uint64_t _joined = 0;       // objects that ever joined, for their order
    double _simTime = 0;        // s simulated
    double _softUntil = -1;     // s, soft penetration recovery until then
    bool _bodiesAdded = false;  // since the last step
    int _subStep = 0;
    int _subStepCount = 1;
};

}  // namespace engine
