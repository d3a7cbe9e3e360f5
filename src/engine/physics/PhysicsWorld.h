#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/TurningFrame.h"

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class BoxCollider;
class KinematicCompound;
class RigidBody;
class SpringJoint;

// The scene's Bullet world (`scene.System<PhysicsWorld>()`, made by the first physics component that
// is shown). Each KinematicCompound is a turning frame: its walls are static bodies in Bullet, and the
// balls below it are simulated in its coordinates; other balls and standalone boxes are in the world's.
// Bodies of different frames never meet. After every FixedUpdate of a physics step it:
//   1. takes what game code changed since the last step: boxes shown, hidden, switched or placed
//      (compounds rebuilt once), balls that moved to another frame, transforms written to balls
//      (moved to their bodies), balls shown (into Bullet's world, where they now stand), springs'
//      rest lengths still to measure;
//   2. plans each frame's motion from its compound's pose at the last step to its pose now;
//   3. steps Bullet; before every sub-step each ball's velocity becomes the one that carries it as the
//      world's motion would, with gravity and the springs' pull added in world terms, and with the
//      frame's turn taken out (physics::FrameMotion); a ball that would move further than a radius
//      is swept against its frame's walls and stops where it would meet one (SweepMoves);
//   4. after every sub-step, puts back on its side every ball that went through a wall box (the wall
//      guard, a backstop);
//   5. writes every ball's world pose into its transform.
//
// Choices, measured on the development machine (Bullet 3.24, one core; bench/physics_bench.cpp and
// tests/engine/physics): see docs/physics.md. Moving walls needed about ten sub-steps for a fast
// turn and still let balls through; the static walls of a turning frame hold with one.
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
        double collideMs = 0;    // of which Bullet's broadphase and contact tests
        double solveMs = 0;      // of which Bullet's contact solver
        double integrateMs = 0;  // of which moving the balls, with the sweeps against the walls
        int guardFixes = 0;   // balls put back on their side of a wall
        int sweeps = 0;       // balls whose move was swept against the walls, over the sub-steps
        int sweepStops = 0;   // of which stopped at a wall
        int frameChanges = 0; // balls that moved to another frame before the step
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
    // A ball's pose, velocity and spin in world terms, as simulated up to the last step.
    btTransform WorldPose(const RigidBody& body) const;
    btVector3 WorldVelocity(const RigidBody& body) const;
    void SetWorldVelocity(RigidBody& body, const btVector3& velocity);
    btVector3 WorldSpin(const RigidBody& body) const;
    void SetWorldSpin(RigidBody& body, const btVector3& spin);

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
    // A ball's collision sphere grows from startRadius of its size to the whole over its first
    // startSoftSeconds in the world.
    void GrowNewBodies(float dt);
    // The compound whose frame a ball is simulated in: the nearest simulated one above it, or none.
    KinematicCompound* FrameOf(const RigidBody& body) const;
    // Moves every ball whose frame changed (re-parented, or its compound shown or hidden) into the
    // new one, keeping its world pose, velocity and spin.
    void UpdateFrames();
    // A pose written in world terms, in Bullet's coordinates of a frame as its compound stands now.
    btTransform ToFrame(const KinematicCompound* frame, const btTransform& world) const;
    void MoveToFrame(RigidBody& body, KinematicCompound* frame);
    // The last simulated motion of a ball's frame (the world's: still), and the coming one.
    const physics::FrameMotion& LastMotion(const RigidBody& body) const;
    const physics::FrameMotion& NextMotion(const RigidBody& body) const;
    // The motion that gives a ball's state in world terms between steps (a frame not yet stepped
    // stands where its compound is).
    physics::FrameMotion StateMotion(const RigidBody& body) const;
    // Fixes a compound's anchor (see KinematicCompound::_anchor) at its first world place.
    static void Anchor(KinematicCompound& compound);
    // Bullet's coordinates of a compound's frame -> world, with the compound at pose.
    static btTransform FrameToWorld(const KinematicCompound& compound, const btTransform& pose);
    void PlanCompounds(float dt);
    void BeforeSubStep();
    void AfterSubStep();
    // Sets every ball's velocity and spin for the coming sub-step (see FrameMotion), gravity and the
    // springs added in world terms.
    void CarryBodies();
    void ApplySprings(btScalar h);
    // Sweeps every fast ball's coming move against its frame's walls, and once Bullet has moved the
    // balls, stops those that would have met a wall where they meet it (FrameWorld calls both).
    void SweepMoves(btScalar h);
    void StopSweptMoves(btScalar h);
    // Calls visit(index) for a compound's wall boxes that may meet the move from -> to (in its frame,
    // margin units about it), until visit returns true; returns whether it did.
    template <class Visit>
    static bool ForBoxesNear(const KinematicCompound& compound, const btVector3& from, const btVector3& to,
                             btScalar margin, Visit&& visit);
    // Puts back every ball of a compound's frame whose path from starts to where it is now went
    // through one of its wall boxes; returns how many.
    int GuardWalls(const std::vector<btVector3>& starts);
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
    class FrameWorld;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;

    std::vector<RigidBody*> _bodies;
    std::vector<BoxCollider*> _boxes;
    std::vector<KinematicCompound*> _compounds;
    std::vector<SpringJoint*> _springs;
    std::vector<btVector3> _subStart;   // every body's position at the start of the sub-step
    std::vector<btVector3> _stepStart;  // and at the start of the step
    // Every body's world position, velocity and spin at the start of the sub-step, for CarryBodies.
    std::vector<btVector3> _worldAt, _worldVelocity, _worldSpin;
    physics::FrameMotion _still;  // the world's frame
    std::vector<btScalar> _sweptFraction;  // per body: how much of its move it makes (1: all of it)
    std::vector<btVector3> _sweptFrom;     // and where the move starts

    StepStats _stats;
    int64_t _totalGuardFixes = 0;
    int64_t _steps = 0;
    uint64_t _joined = 0;       // objects that ever joined, for their order
    uint64_t _frameEpoch = 1;   // counts compounds shown and hidden: balls look for their frame again
    double _simTime = 0;        // s simulated
    double _softUntil = -1;     // s, soft penetration recovery until then
    bool _bodiesAdded = false;  // since the last step
    int _subStep = 0;
    int _subStepCount = 1;
    float _subDt = 0;
};

}  // namespace engine
