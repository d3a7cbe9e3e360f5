#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <ctime>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <limits>
#include <map>
#include <optional>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/GridBroadphase.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TurningFrame.h"
#include "engine/physics/WallGuard.h"

namespace engine {

using physics::ToBt;
using physics::ToGlm;

namespace {

constexpr float kMinRadius = 1e-3f;      // units, smallest sphere a scale can make
constexpr float kMinHalfExtent = 1e-3f;  // units, smallest box half extent
constexpr float kDegToRad = 0.017453292f;
constexpr int kManifoldPool = 8192;
constexpr int kAlgorithmPool = 8192;

double ThreadCpuMs() {
#ifdef __EMSCRIPTEN__
    // The browser has no CPU-time clock (it reads 0); on its single thread the wall clock, in
    // milliseconds, is the nearest measure.
    return emscripten_get_now();
#else
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
#endif
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(glm::normalize(t.rotation())), ToBt(t.position()));
}

// A fingerprint of the placement versions from t up to (not including) stop, or up to the root when
// stop is null. Every transform write bumps a version, so a write anywhere on that chain, and any
// re-parenting in it, changes the fingerprint.
uint64_t ChainHash(const Transform* t, const Transform* stop) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (; t && t != stop; t = t->parent()) {
        mix(reinterpret_cast<uintptr_t>(t));
        mix(t->version());
    }
    if (stop && t != stop) mix(0x9e3779b97f4a7c15ull);  // no longer below the compound
    return h;
}

// Bullet keeps a margin inside a box's half extents; thin boxes get a smaller one so the box still
// collides with exactly its half extents.
void SetHalfExtents(btBoxShape& shape, const btVector3& half) {
    const btScalar margin = std::min<btScalar>(CONVEX_DISTANCE_MARGIN, 0.1f * half[half.minAxis()]);
    shape.setMargin(margin);
    shape.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}


// The grid finds every step's pairs afresh (GridBroadphase.h); with the tree, pairs are found by one
// tree-against-tree pass rather than one query per moved object; the axis sweep keeps its pairs from
// step to step and updates only the ends that moved past each other. The axis sweep holds up to kAxisSweepObjects objects (Bullet's default, 1.5 million, reserves some
// 170 MB); a game scene has at most its ball pool and a few hundred wall parts.
constexpr unsigned kAxisSweepObjects = 16384;

std::unique_ptr<btBroadphaseInterface> MakeBroadphase(PhysicsSettings::Broadphase kind, float halfExtent) {
    if (kind == PhysicsSettings::Broadphase::kGrid) return std::make_unique<physics::GridBroadphase>();
    if (kind == PhysicsSettings::Broadphase::kAxisSweep) {
        const btVector3 extent(halfExtent, halfExtent, halfExtent);
        return std::make_unique<bt32BitAxisSweep3>(-extent, extent, kAxisSweepObjects);
    }
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    return broadphase;
}

// Bullet's solver with room for the contacts of a freshly packed crowd (a maze's 500 balls start
// inside each other: some 16,000 contacts), its memory touched once here rather than in the step
// that first needs it: that first step of a level cost 21.6 ms at level 55, the same step of the
// level's next maze 12.7-14.
class RoomySolver : public btSequentialImpulseConstraintSolver {
public:
    RoomySolver() {
        constexpr int kContacts = 16384;
        Touch(m_tmpSolverContactConstraintPool, kContacts);
        Touch(m_tmpSolverContactFrictionConstraintPool, kContacts);
        Touch(m_orderTmpConstraintPool, kContacts);
        Touch(m_orderFrictionConstraintPool, kContacts);
        Touch(m_tmpSolverBodyPool, 2048);
    }

private:
    // Grows the array's room to size and writes a byte on each of its pages.
    template <class Array>
    static void Touch(Array& array, int size) {
        array.resizeNoInitialize(size);
        auto* bytes = reinterpret_cast<volatile char*>(&array[0]);
        const size_t total = static_cast<size_t>(size) * sizeof(array[0]);
        for (size_t i = 0; i < total; i += 4096) bytes[i] = 0;
        array.resizeNoInitialize(0);
    }
};

// Bullet's pools of contact manifolds and collision algorithms (4096 each by default) fall back to
// the heap when full. 500 balls in a maze of 384 wall boxes (cells of 4) use up to about 3500
// manifolds and 4400 algorithms; the pools hold about twice that.
btDefaultCollisionConstructionInfo PoolSizes() {
    physics::InstallBulletMemory();  // before the world makes its first Bullet object
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}

constexpr float kGuardCell = 1.0f;  // units, cell of the wall guard's grid
constexpr int kGuardWideCells = 64;  // a box over more cells than this is tested every time

// Collision groups: each frame has a bit for its balls and one for its walls, so bodies of different
// frames never meet (frame 0 is the world's; the game has three mazes, and past kFrameSlots frames
// the last slot is shared, where only the frames' places in Bullet's space keep them apart).
constexpr int kFrameSlots = 14;
int BallGroup(int slot) {
    return 1 << (2 * slot);
}
int WallGroup(int slot) {
    return 2 << (2 * slot);
}

// Where the move a -> b (in a box's frame) enters the box of half extents half, as a fraction of
// the move; 2 when it misses the box or starts inside it (a ball already in a wall is the wall
// guard's, and Bullet's contacts push it out).
btScalar EntryFraction(const btVector3& a, const btVector3& b, const btVector3& half) {
    btScalar enter = 0, leave = 1;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        inside = inside && a[k] > -half[k] && a[k] < half[k];
        const btScalar d = b[k] - a[k];
        if (std::abs(d) < btScalar(1e-9)) {
            if (a[k] < -half[k] || a[k] > half[k]) return 2;
            continue;
        }
        btScalar t0 = (-half[k] - a[k]) / d, t1 = (half[k] - a[k]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 2;
    }
    return inside ? 2 : enter;
}

}  // namespace

// Bullet's world with one change: before it moves the balls by their velocities, each fast ball's
// move is swept against the walls of its frame (PhysicsWorld::SweepMoves), and after, a ball that
// would have hit one stops where it meets it. Bullet's own sweep (CCD) tests every object near the
// path, the balls too, through its broadphase: swept against other balls, every ball in a crowd stops
// at its neighbours and the crowd stalls, and its tests cost a third of a step of fast play.
class PhysicsWorld::FrameWorld : public btDiscreteDynamicsWorld {
public:
    FrameWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
               btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _owner(owner) {}

protected:
    void integrateTransforms(btScalar timeStep) override {
        const double start = ThreadCpuMs();
        _owner.SweepMoves(timeStep);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        _owner.StopSweptMoves(timeStep);
        _owner._stats.integrateMs += ThreadCpuMs() - start;
    }

public:
    // (Timed for the step's figures.)
    void performDiscreteCollisionDetection() override {
        const double start = ThreadCpuMs();
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        _owner._stats.collideMs += ThreadCpuMs() - start;
    }

protected:
    void solveConstraints(btContactSolverInfo& info) override {
        const double start = ThreadCpuMs();
        btDiscreteDynamicsWorld::solveConstraints(info);
        _owner._stats.solveMs += ThreadCpuMs() - start;
    }

private:
    PhysicsWorld& _owner;
};

template <class T>
void PhysicsWorld::Insert(std::vector<T*>& list, T& item) {
    if (item._joined == 0) item._joined = ++_joined;
    item._index = list.size();
    list.push_back(&item);
}

template <class T>
void PhysicsWorld::SortByJoining(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(), [](const T* a, const T* b) { return a->_joined < b->_joined; });
    for (size_t i = 0; i < list.size(); ++i) list[i]->_index = i;
}

PhysicsWorld::PhysicsWorld(Scene& /*scene*/)
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())) {
    // Spheres against boxes by their closest point rather than by the general convex test (GJK).
    _sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    _boxSphere->m_swapped = true;
    MakeBulletWorld();
    SetSettings(PhysicsSettings{});
}

void PhysicsWorld::MakeBulletWorld() {
    _world.reset();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, _sphereBox.get());
    _dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, _boxSphere.get());
    // The grid and the solver serve the new world as new ones would, with the room they grew: a new
    // level's crowd then does not pay for growing them again in its first step.
    auto* grid = dynamic_cast<physics::GridBroadphase*>(_broadphase.get());
    if (!(grid && _broadphaseKind == PhysicsSettings::Broadphase::kGrid && grid->Reset()))
        _broadphase = MakeBroadphase(_broadphaseKind, _broadphaseHalfExtent);
    if (_solver)
        _solver->reset();
    else
        _solver = std::make_unique<RoomySolver>();
    _world = std::make_unique<FrameWorld>(*this, _dispatcher.get(), _broadphase.get(), _solver.get(),
                                          _configuration.get());
    _world->setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
    _world->setInternalTickCallback(&PhysicsWorld::PostTick, this, false);
    // Static boxes update their bounds themselves when they move.
    _world->setForceUpdateAllAabbs(false);
    // Gravity is added in world terms by CarryBodies, every ball in its own frame.
    _world->setGravity(btVector3(0, 0, 0));
    // Our own sweeps stop fast balls at the walls (SweepMoves). Bullet's "continuous" mode would
    // also stretch every moving ball's bounds over its whole move, and at a full-speed reversal
    // every ball moves some units in its frame: ten times the usual pairs of touching bounds, and
    // 50-70 ms steps.
    _world->getDispatchInfo().m_useContinuous = false;
    ApplySolverSettings(false);
}

void PhysicsWorld::LeaveBullet() {
    for (RigidBody* b : _bodies) {
        if (!b->_entering) _world->removeRigidBody(b->_body.get());
        b->_entering = true;  // back in at the next step, in the list's order
    }
    for (BoxCollider* box : _boxes) {
        if (box->_attached && !box->_compound) _world->removeCollisionObject(box->_object.get());
        box->_attached = false;  // attached again by the next step, in the list's order
        box->_compound = nullptr;
    }
    for (KinematicCompound* c : _compounds) {
        if (c->_inWorld)
            for (auto& part : c->_parts) _world->removeRigidBody(part.body.get());
        c->_inWorld = false;
        c->_dirty = true;
    }
}

void PhysicsWorld::Restart() {
    LeaveBullet();
    for (KinematicCompound* c : _compounds) c->_hasPose = false;
    MakeBulletWorld();

    SortByJoining(_bodies);
    SortByJoining(_boxes);
    SortByJoining(_compounds);
    SortByJoining(_springs);
    for (RigidBody* b : _bodies) b->_body->clearForces();
    _simTime = 0;
    _softUntil = -1;
    _bodiesAdded = !_bodies.empty();  // a crowd just placed gets its soft start
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world when a scene ends: take their objects out of Bullet's world and
    // forget it, so nothing refers to it afterwards.
    LeaveBullet();
    for (RigidBody* b : _bodies) {
        b->_inWorld = false;
        b->_world = nullptr;
        b->_frame = nullptr;
        b->_frameEpoch = 0;
    }
    for (BoxCollider* box : _boxes) box->_world = nullptr;
    for (KinematicCompound* c : _compounds) c->_world = nullptr;
    for (SpringJoint* s : _springs) s->_world = nullptr;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    _settings = settings;
    UseBroadphase(settings.broadphase, settings.broadphaseHalfExtent);
    ApplySolverSettings(false);
}

void PhysicsWorld::UseBroadphase(PhysicsSettings::Broadphase kind, float halfExtent) {
    const bool same = kind == _broadphaseKind &&
                      (kind != PhysicsSettings::Broadphase::kAxisSweep || halfExtent == _broadphaseHalfExtent);
    if (same || _world->getNumCollisionObjects() > 0) return;
    _broadphase = MakeBroadphase(kind, halfExtent);
    _world->setBroadphase(_broadphase.get());
    _broadphaseKind = kind;
    _broadphaseHalfExtent = halfExtent;
}

void PhysicsWorld::ApplySolverSettings(bool soft) {
    btContactSolverInfo& info = _world->getSolverInfo();
    info.m_numIterations = std::max(1, _settings.solverIterations);
    info.m_splitImpulse = _settings.splitImpulse ? 1 : 0;
    info.m_erp2 = soft ? _settings.startErp2 : _settings.erp2;
}

// --- Registration -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& rb) {
    assert(!rb._inWorld && "a body enters the world once per showing");
    const Transform& t = rb.transform();
    rb._radius = std::max(std::abs(t.lossyScale().x) * 0.5f, kMinRadius);
    rb._shape->setUnscaledRadius(rb._radius);
    rb._age = 0;

    btRigidBody& body = *rb._body;
    const float mass = rb.mass.value_or(_settings.ballMass);
    btVector3 inertia;
    rb._shape->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setFriction(rb.friction.value_or(_settings.ballFriction));
    body.setRestitution(rb.restitution.value_or(_settings.ballRestitution));
    // Damping is a loss against the air, in world terms: CarryBodies applies it, not Bullet, which
    // would damp the motion relative to the ball's frame.
    body.setDamping(0, 0);
    rb._keepVelocity = 1.0f - std::clamp(rb.linearDamping.value_or(_settings.ballLinearDamping), 0.0f, 1.0f);
    rb._keepSpin = 1.0f - std::clamp(rb.angularDamping.value_or(_settings.ballAngularDamping), 0.0f, 1.0f);
    rb._frame = FrameOf(rb);
    rb._frameParent = t.parent();
    rb._frameEpoch = _frameEpoch;
    const btTransform pose = ToFrame(rb._frame, PoseOf(t));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.clearForces();
    // Into Bullet's world at the next step, where game code has placed it by then: entered now, its
    // bounds would go into the broadphase where the ball was last shown.
    rb._entering = true;

    rb._version = t.version();
    rb._inWorld = true;
    rb._world = this;
    Insert(_bodies, rb);
    _bodiesAdded = true;
}

void PhysicsWorld::RemoveBody(RigidBody& rb) {
    if (!rb._inWorld) return;
    if (!rb._entering) _world->removeRigidBody(rb._body.get());
    rb._entering = false;
    rb.Stop();
    rb._body->clearForces();
    rb._inWorld = false;
    rb._world = nullptr;
    rb._frame = nullptr;
    rb._frameEpoch = 0;
    RigidBody* last = _bodies.back();
    _bodies[rb._index] = last;
    last->_index = rb._index;
    _bodies.pop_back();
}

void PhysicsWorld::AddBox(BoxCollider& box) {
    box._world = this;
    box._attached = false;
    box._compound = nullptr;
    Insert(_boxes, box);
}

void PhysicsWorld::RemoveBox(BoxCollider& box) {
    DetachBox(box);
    BoxCollider* last = _boxes.back();
    _boxes[box._index] = last;
    last->_index = box._index;
    _boxes.pop_back();
    box._world = nullptr;
}

void PhysicsWorld::BoxSwitched(BoxCollider& box) {
    // Switching off takes effect at once (a standalone body leaves; a compound drops the box at its
    // rebuild before the next step); switching on is picked up by the next step.
    if (!box._enabled) DetachBox(box);
}

void PhysicsWorld::AddCompound(KinematicCompound& c) {
    c._world = this;
    c._hasPose = false;
    c._dirty = true;
    // The lowest collision slot no other compound holds.
    c._slot = kFrameSlots;
    for (int slot = 1; slot < kFrameSlots; ++slot) {
        const bool taken = std::any_of(_compounds.begin(), _compounds.end(),
                                       [slot](const KinematicCompound* other) { return other->_slot == slot; });
        if (!taken) {
            c._slot = slot;
            break;
        }
    }
    Insert(_compounds, c);
    ++_frameEpoch;  // the balls below it move into its frame at the next step
}

void PhysicsWorld::RemoveCompound(KinematicCompound& c) {
    // Its balls go on in the world's frame from where they are.
    for (RigidBody* rb : _bodies)
        if (rb->_frame == &c) MoveToFrame(*rb, nullptr);
    ++_frameEpoch;
    if (c._inWorld)
        for (auto& part : c._parts) _world->removeRigidBody(part.body.get());
    c._inWorld = false;
    for (BoxCollider* box : _boxes) {
        if (box->_compound == &c) {
            box->_attached = false;
            box->_compound = nullptr;
        }
    }
    KinematicCompound* last = _compounds.back();
    _compounds[c._index] = last;
    last->_index = c._index;
    _compounds.pop_back();
    c._guardBoxes.clear();
    c._world = nullptr;
}

void PhysicsWorld::AddSpring(SpringJoint& s) {
    s._world = this;
    Insert(_springs, s);
}

void PhysicsWorld::RemoveSpring(SpringJoint& s) {
    SpringJoint* last = _springs.back();
    _springs[s._index] = last;
    last->_index = s._index;
    _springs.pop_back();
    s._world = nullptr;
}

// --- Taking what game code changed --------------------------------------------------------------

void PhysicsWorld::SyncBoxes() {
    for (BoxCollider* box : _boxes) {
        if (!box->_enabled) continue;
        if (box->_attached) {
            const Transform* stop = box->_compound ? &box->_compound->transform() : nullptr;
            if (ChainHash(&box->transform(), stop) == box->_chainHash) continue;
        }
        AttachBox(*box);
    }
}

void PhysicsWorld::AttachBox(BoxCollider& box) {
    KinematicCompound* compound = box.gameObject().GetComponentInParent<KinematicCompound>();
    if (compound && !compound->_world) return;  // its compound is not simulated (yet)
    if (box._attached && box._compound != compound) DetachBox(box);

    const Transform& t = box.transform();
    const glm::vec3 half = glm::max(glm::abs(t.lossyScale()) * 0.5f, glm::vec3(kMinHalfExtent));
    if (half != box._halfExtents || !box._attached) {
        box._halfExtents = half;
        SetHalfExtents(*box._shape, ToBt(half));
    }

    if (compound) {
        const Transform& ct = compound->transform();
        const btTransform local = PoseOf(ct).inverse() * PoseOf(t);
        box._localPosition = ToGlm(local.getOrigin());
        box._localRotation = ToGlm(local.getRotation());
        box._chainHash = ChainHash(&t, &ct);
        compound->_dirty = true;
    } else {
        if (!box._object) {
            box._object = std::make_unique<btCollisionObject>();
            box._object->setCollisionShape(box._shape.get());
            box._object->setUserPointer(&box);
        }
        box._object->setFriction(box.friction.value_or(_settings.wallFriction));
        box._object->setRestitution(box.restitution.value_or(_settings.wallRestitution));
        box._object->setWorldTransform(PoseOf(t));
        if (box._attached)
            _world->updateSingleAabb(box._object.get());
        else
            _world->addCollisionObject(box._object.get(), WallGroup(0), BallGroup(0));
        box._chainHash = ChainHash(&t, nullptr);
    }
    box._compound = compound;
    box._attached = true;
}

void PhysicsWorld::DetachBox(BoxCollider& box) {
    if (!box._attached) return;
    if (box._compound)
        box._compound->_dirty = true;
    else
        _world->removeCollisionObject(box._object.get());
    box._attached = false;
    box._compound = nullptr;
}

void PhysicsWorld::RebuildCompound(KinematicCompound& c) {
    if (c._inWorld)
        for (auto& part : c._parts) _world->removeRigidBody(part.body.get());
    c._inWorld = false;
    // The old parts go only now that their bodies have left the world.
    c._parts.clear();
    c._guardBoxes.clear();
    c._boundsMin.setValue(0, 0, 0);
    c._boundsMax.setValue(0, 0, 0);

    // Boxes by cell of their centre; a box larger than a cell gets a part of its own, and with no
    // cell size every box does.
    const float cell = _settings.compoundCell;
    std::map<std::array<int, 3>, size_t> partOfCell;
    int ownParts = 0;
    for (BoxCollider* box : _boxes) {
        if (!box->_attached || box->_compound != &c) continue;
        const btTransform local(ToBt(box->_localRotation), ToBt(box->_localPosition));
        const btVector3 half = ToBt(box->_halfExtents);
        btVector3 lo, hi;
        box->_shape->getAabb(local, lo, hi);
        const btVector3 size = hi - lo;
        std::array<int, 3> key{};
        if (cell <= 0 || std::max(size.x(), size.y()) > 2 * cell) {
            key = {std::numeric_limits<int>::min(), ownParts++, 0};
        } else {
            for (int axis = 0; axis < 3; ++axis)
                key[static_cast<size_t>(axis)] = static_cast<int>(std::floor(local.getOrigin()[axis] / cell));
        }
        auto [it, added] = partOfCell.emplace(key, c._parts.size());
        if (added) {
            c._parts.emplace_back();
            c._parts.back().shape = std::make_unique<btCompoundShape>(true, 0);
        }
        c._parts[it->second].shape->addChildShape(local, box->_shape.get());

        const size_t index = c._guardBoxes.size();
        // The box axis that lies along the compound's z (a wall's height out of the maze's plane).
        const btVector3 zInBox = local.getBasis().transpose() * btVector3(0, 0, 1);
        const int depthAxis = zInBox.absolute().maxAxis();
        const int thinAxis = std::clamp(box->thicknessAxis.value_or(half.minAxis()), 0, 2);
        c._guardBoxes.push_back({local.getOrigin(), local.getBasis().transpose(), half, thinAxis,
                                 depthAxis == thinAxis ? -1 : depthAxis, lo, hi});
        if (index == 0) {
            c._boundsMin = lo;
            c._boundsMax = hi;
        }
        c._boundsMin.setMin(lo);
        c._boundsMax.setMax(hi);
    }
    c._dirty = false;
    BuildGuardGrid(c);
    if (c._guardBoxes.empty()) return;

    // The parts stand still in the frame's coordinates: the compound's own, moved by its anchor.
    Anchor(c);
    for (auto& part : c._parts) {
        // A part of one box is that box: the sphere-box test straight, without the compound's.
        const bool single = part.shape->getNumChildShapes() == 1;
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr,
                                                      single ? part.shape->getChildShape(0) : part.shape.get());
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), c._anchor);
        if (single) info.m_startWorldTransform = info.m_startWorldTransform * part.shape->getChildTransform(0);
        info.m_friction = c.friction.value_or(_settings.wallFriction);
        info.m_restitution = c.restitution.value_or(_settings.wallRestitution);
        part.body = std::make_unique<btRigidBody>(info);
        part.body->setUserPointer(&c);
        _world->addRigidBody(part.body.get(), WallGroup(c._slot), BallGroup(c._slot));
    }
    c._inWorld = true;
}

void PhysicsWorld::BuildGuardGrid(KinematicCompound& c) {
    KinematicCompound::GuardGrid& g = c._guardGrid;
    g = KinematicCompound::GuardGrid{};
    g.cell = kGuardCell;
    if (c._guardBoxes.empty()) return;
    g.x0 = c._boundsMin.x();
    g.y0 = c._boundsMin.y();
    g.nx = std::max(1, static_cast<int>(std::ceil((c._boundsMax.x() - g.x0) / g.cell)));
    g.ny = std::max(1, static_cast<int>(std::ceil((c._boundsMax.y() - g.y0) / g.cell)));
    auto range = [&g](const btVector3& lo, const btVector3& hi, int r[4]) {
        r[0] = std::clamp(static_cast<int>(std::floor((lo.x() - g.x0) / g.cell)), 0, g.nx - 1);
        r[1] = std::clamp(static_cast<int>(std::floor((hi.x() - g.x0) / g.cell)), 0, g.nx - 1);
        r[2] = std::clamp(static_cast<int>(std::floor((lo.y() - g.y0) / g.cell)), 0, g.ny - 1);
        r[3] = std::clamp(static_cast<int>(std::floor((hi.y() - g.y0) / g.cell)), 0, g.ny - 1);
    };
    // Count, then fill: one pass each over the boxes.
    g.cellStart.assign(static_cast<size_t>(g.nx * g.ny + 1), 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> fill;
        if (pass == 1) {
            for (size_t i = 1; i < g.cellStart.size(); ++i) g.cellStart[i] += g.cellStart[i - 1];
            g.cellBoxes.resize(static_cast<size_t>(g.cellStart.back()));
            fill.assign(g.cellStart.begin(), g.cellStart.end() - 1);
        }
        for (size_t b = 0; b < c._guardBoxes.size(); ++b) {
            int r[4];
            range(c._guardBoxes[b].lo, c._guardBoxes[b].hi, r);
            if ((r[1] - r[0] + 1) * (r[3] - r[2] + 1) > kGuardWideCells) {
                if (pass == 0) g.wide.push_back(static_cast<int>(b));
                continue;
            }
            for (int y = r[2]; y <= r[3]; ++y)
                for (int x = r[0]; x <= r[1]; ++x) {
                    const size_t cell = static_cast<size_t>(y * g.nx + x);
                    if (pass == 0)
                        ++g.cellStart[cell + 1];
                    else
                        g.cellBoxes[static_cast<size_t>(fill[cell]++)] = static_cast<int>(b);
                }
        }
    }
}

void PhysicsWorld::PushBodies() {
    for (RigidBody* rb : _bodies) {
        const Transform& t = rb->transform();
        if (t.version() == rb->_version) continue;
        btRigidBody& body = *rb->_body;
        const float radius = std::max(std::abs(t.lossyScale().x) * 0.5f, kMinRadius);
        if (radius != rb->_radius) {
            rb->_radius = radius;
            rb->_shape->setUnscaledRadius(radius);
            btVector3 inertia;
            rb->_shape->calculateLocalInertia(1.0f / body.getInvMass(), inertia);
            body.setMassProps(1.0f / body.getInvMass(), inertia);
            body.updateInertiaTensor();
        }
        const btTransform pose = ToFrame(rb->_frame, PoseOf(t));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.updateInertiaTensor();  // of the written turn, not the one the body had
        rb->_version = t.version();
    }
}

void PhysicsWorld::EnterBodies() {
    for (RigidBody* rb : _bodies) {
        if (!rb->_entering) continue;
        const int slot = rb->_frame ? rb->_frame->_slot : 0;
        _world->addRigidBody(rb->_body.get(), BallGroup(slot), BallGroup(slot) | WallGroup(slot));
        rb->_entering = false;
    }
}

void PhysicsWorld::GrowNewBodies(float dt) {
    const float start = std::clamp(_settings.startRadius, 0.0f, 1.0f);
    const int steps = static_cast<int>(std::lround(_settings.startSoftSeconds / std::max(dt, 1e-6f)));
    for (RigidBody* rb : _bodies) {
        if (rb->_age > steps) continue;
        const float grown = steps > 0 ? static_cast<float>(rb->_age) / static_cast<float>(steps) : 1.0f;
        rb->_shape->setUnscaledRadius(std::max(rb->_radius * (start + (1.0f - start) * grown), kMinRadius));
        ++rb->_age;
    }
}

void PhysicsWorld::MeasureRestLengths() {
    for (SpringJoint* s : _springs) {
        if (!s->_restPending || !s->_own || !s->_connected) continue;
        if (!s->_own->_inWorld || !s->_connected->_inWorld) continue;
        s->_restLength = WorldPose(*s->_own).getOrigin().distance(WorldPose(*s->_connected).getOrigin());
        s->_restPending = false;
    }
}

// --- Frames -------------------------------------------------------------------------------------

void PhysicsWorld::Anchor(KinematicCompound& c) {
    if (c._anchored) return;
    c._anchor = ToBt(c.transform().position());
    c._anchored = true;
}

btTransform PhysicsWorld::FrameToWorld(const KinematicCompound& c, const btTransform& pose) {
    return btTransform(pose.getBasis(), pose.getOrigin() - pose.getBasis() * c._anchor);
}

btTransform PhysicsWorld::ToFrame(const KinematicCompound* frame, const btTransform& world) const {
    if (!frame) return world;
    return FrameToWorld(*frame, PoseOf(frame->transform())).inverseTimes(world);
}

KinematicCompound* PhysicsWorld::FrameOf(const RigidBody& rb) const {
    for (const Transform* t = rb.transform().parent(); t; t = t->parent()) {
        KinematicCompound* c = t->gameObject().GetComponent<KinematicCompound>();
        if (c && c->_world == this) {
            Anchor(*c);  // before its walls are built, if it has none yet
            return c;
        }
    }
    return nullptr;
}

const physics::FrameMotion& PhysicsWorld::LastMotion(const RigidBody& rb) const {
    return rb._frame && rb._frame->_hasPose ? rb._frame->_last : _still;
}

const physics::FrameMotion& PhysicsWorld::NextMotion(const RigidBody& rb) const {
    return rb._frame ? rb._frame->_next : _still;
}

physics::FrameMotion PhysicsWorld::StateMotion(const RigidBody& rb) const {
    if (!rb._frame) return _still;
    if (rb._frame->_hasPose) return rb._frame->_last;
    return physics::FrameMotion::Still(FrameToWorld(*rb._frame, PoseOf(rb._frame->transform())), _subDt);
}

btTransform PhysicsWorld::WorldPose(const RigidBody& rb) const {
    const btTransform& pose = rb._body->getWorldTransform();
    if (!rb._frame) return pose;
    return StateMotion(rb).to() * pose;
}

btVector3 PhysicsWorld::WorldVelocity(const RigidBody& rb) const {
    return StateMotion(rb).WorldVelocity(rb._body->getWorldTransform().getOrigin(), rb._body->getLinearVelocity());
}

void PhysicsWorld::SetWorldVelocity(RigidBody& rb, const btVector3& velocity) {
    rb._body->setLinearVelocity(StateMotion(rb).StateVelocity(rb._body->getWorldTransform().getOrigin(), velocity));
}

btVector3 PhysicsWorld::WorldSpin(const RigidBody& rb) const {
    return StateMotion(rb).WorldSpin(rb._body->getAngularVelocity());
}

void PhysicsWorld::SetWorldSpin(RigidBody& rb, const btVector3& spin) {
    rb._body->setAngularVelocity(StateMotion(rb).FrameSpin(spin));
}

void PhysicsWorld::MoveToFrame(RigidBody& rb, KinematicCompound* frame) {
    btRigidBody& body = *rb._body;
    const btTransform world = WorldPose(rb);
    const btVector3 velocity = WorldVelocity(rb);
    const btVector3 spin = WorldSpin(rb);
    rb._frame = frame;
    const btTransform pose = StateMotion(rb).to().inverseTimes(world);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    SetWorldVelocity(rb, velocity);
    SetWorldSpin(rb, spin);
    body.updateInertiaTensor();
    // Into Bullet again with the new frame's collision groups.
    if (rb._inWorld && !rb._entering) {
        _world->removeRigidBody(&body);
        const int slot = frame ? frame->_slot : 0;
        _world->addRigidBody(&body, BallGroup(slot), BallGroup(slot) | WallGroup(slot));
    }
    ++_stats.frameChanges;
}

void PhysicsWorld::UpdateFrames() {
    for (RigidBody* rb : _bodies) {
        const Transform* parent = rb->transform().parent();
        if (parent == rb->_frameParent && rb->_frameEpoch == _frameEpoch) continue;
        rb->_frameParent = parent;
        rb->_frameEpoch = _frameEpoch;
        KinematicCompound* frame = FrameOf(*rb);
        if (frame != rb->_frame) MoveToFrame(*rb, frame);
    }
}

// --- Motion of the frames -----------------------------------------------------------------------

void PhysicsWorld::PlanCompounds(float dt) {
    for (KinematicCompound* c : _compounds) {
        const btTransform target = PoseOf(c->transform());
        const bool fresh = !c->_hasPose;
        c->_from = c->_hasPose ? c->_to : target;
        c->_to = target;
        c->_hasPose = true;

        btQuaternion turn = c->_to.getRotation() * c->_from.getRotation().inverse();
        if (turn.w() < 0) turn = -turn;
        const btVector3 axis(turn.x(), turn.y(), turn.z());
        const float sinHalf = axis.length();
        const float angle = 2.0f * std::atan2(sinHalf, turn.w());
        const btVector3 move = c->_to.getOrigin() - c->_from.getOrigin();

        c->_teleported =
            angle > _settings.teleportDegrees * kDegToRad || move.length() > _settings.teleportDistance;
        if (c->_teleported) {
            c->_from = c->_to;
            c->_angular.setZero();
            c->_linear.setZero();
        } else {
            c->_angular = sinHalf > 1e-9f ? axis * (angle / (sinHalf * dt)) : btVector3(0, 0, 0);
            c->_linear = move / dt;
        }
        // A frame that just started, or jumped, lends its balls no speed: it was still until now.
        if (fresh || c->_teleported) c->_last = physics::FrameMotion::Still(FrameToWorld(*c, c->_from), _subDt);
        c->_subPose = c->_from;
    }
}

void PhysicsWorld::PreTick(btDynamicsWorld* world, float /*subDt*/) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->BeforeSubStep();
}

void PhysicsWorld::PostTick(btDynamicsWorld* world, float /*subDt*/) {
    static_cast<PhysicsWorld*>(world->getWorldUserInfo())->AfterSubStep();
}

void PhysicsWorld::BeforeSubStep() {
    ++_subStep;
    const bool last = _subStep >= _subStepCount;
    const float f = static_cast<float>(_subStep) / static_cast<float>(_subStepCount);
    for (KinematicCompound* c : _compounds) {
        const btTransform pose = last ? c->_to
                                      : btTransform(c->_from.getRotation().slerp(c->_to.getRotation(), f),
                                                    c->_from.getOrigin().lerp(c->_to.getOrigin(), f));
        c->_next = physics::FrameMotion(FrameToWorld(*c, c->_subPose), FrameToWorld(*c, pose), _subDt);
        c->_subPose = pose;
    }
    CarryBodies();
    for (KinematicCompound* c : _compounds) c->_last = c->_next;

    // Where every ball starts this sub-step, for the wall guard after it.
    if (!_settings.wallGuard) return;
    _subStart.resize(_bodies.size());
    for (size_t i = 0; i < _bodies.size(); ++i) _subStart[i] = _bodies[i]->_body->getWorldTransform().getOrigin();
    if (_subStep == 1) _stepStart = _subStart;
}

void PhysicsWorld::CarryBodies() {
    const size_t n = _bodies.size();
    _worldAt.resize(n);
    _worldVelocity.resize(n);
    _worldSpin.resize(n);
    const btVector3 fall(0, -_settings.gravity * _settings.gravityScale * _subDt, 0);
    for (size_t i = 0; i < n; ++i) {
        const RigidBody& rb = *_bodies[i];
        const btRigidBody& body = *rb._body;
        const physics::FrameMotion& motion = LastMotion(rb);
        const btVector3& q = body.getWorldTransform().getOrigin();
        _worldAt[i] = motion.to() * q;
        // Damped as Bullet damps, v * (1 - damping)^h, after gravity.
        btVector3 velocity = motion.WorldVelocity(q, body.getLinearVelocity()) + fall;
        if (rb._keepVelocity < 1.0f) velocity *= std::pow(rb._keepVelocity, _subDt);
        _worldVelocity[i] = velocity;
        btVector3 spin = motion.WorldSpin(body.getAngularVelocity());
        if (rb._keepSpin < 1.0f) spin *= std::pow(rb._keepSpin, _subDt);
        _worldSpin[i] = spin;
    }
    ApplySprings(_subDt);
    for (size_t i = 0; i < n; ++i) {
        RigidBody& rb = *_bodies[i];
        btRigidBody& body = *rb._body;
        const physics::FrameMotion& motion = NextMotion(rb);
        const btVector3& q = body.getWorldTransform().getOrigin();
        body.setLinearVelocity(motion.FrameVelocity(q, _worldVelocity[i]));
        body.setAngularVelocity(motion.FrameSpin(_worldSpin[i]));
    }
}

void PhysicsWorld::AfterSubStep() {
    if (!_settings.wallGuard) return;
    const double start = ThreadCpuMs();
    _stats.guardFixes += GuardWalls(_subStart);
    // After the last sub-step, the whole step's path once more: a ball can go round a wall's end
    // from one sub-step to the next on a path whose chord over the step cuts through the wall.
    if (_subStep >= _subStepCount && _subStepCount > 1) _stats.guardFixes += GuardWalls(_stepStart);
    _stats.guardMs += ThreadCpuMs() - start;
}

// The springs pull in world terms, whatever frames their two balls are in: a spring's impulse over
// the sub-step goes into both balls' world velocities.
void PhysicsWorld::ApplySprings(btScalar h) {
    for (SpringJoint* s : _springs) {
        RigidBody* a = s->_own;
        RigidBody* b = s->_connected;
        if (!a || !b || a == b || !a->_inWorld || !b->_inWorld || s->_restPending) continue;
        const size_t ia = a->_index, ib = b->_index;
        const btVector3 d = _worldAt[ib] - _worldAt[ia];
        const btScalar length = d.length();
        if (length < 1e-6f) continue;
        const btVector3 n = d / length;
        btScalar stretch = length - (s->_restLength + _settings.springSlack);
        if (_settings.springTensionOnly && stretch < 0) stretch = 0;
        const btScalar f = s->stiffness.value_or(_settings.springStiffness) * stretch +
                           s->damping.value_or(_settings.springDamping) *
                               (_worldVelocity[ib] - _worldVelocity[ia]).dot(n);
        _worldVelocity[ia] += n * (f * h * a->_body->getInvMass());
        _worldVelocity[ib] -= n * (f * h * b->_body->getInvMass());
    }
}

// --- Sweeps and the wall guard -------------------------------------------------------------------

template <class Visit>
bool PhysicsWorld::ForBoxesNear(const KinematicCompound& c, const btVector3& from, const btVector3& to,
                                btScalar margin, Visit&& visit) {
    // The wide boxes, then those of the grid cells that the move's bounds meet.
    const KinematicCompound::GuardGrid& grid = c._guardGrid;
    for (int j : grid.wide)
        if (visit(j)) return true;
    const auto cellOf = [](btScalar v, float origin, float cell, int n) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / cell)), 0, n - 1);
    };
    const int x0 = cellOf(std::min(from.x(), to.x()) - margin, grid.x0, grid.cell, grid.nx);
    const int x1 = cellOf(std::max(from.x(), to.x()) + margin, grid.x0, grid.cell, grid.nx);
    const int y0 = cellOf(std::min(from.y(), to.y()) - margin, grid.y0, grid.cell, grid.ny);
    const int y1 = cellOf(std::max(from.y(), to.y()) + margin, grid.y0, grid.cell, grid.ny);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(y * grid.nx + x);
            for (int k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k)
                if (visit(grid.cellBoxes[static_cast<size_t>(k)])) return true;
        }
    return false;
}

// A ball that moves further than ccdMotionThreshold radii in the sub-step (in its frame, where the
// walls stand still) has its move swept as a sphere of ccdSweptRadius radii against its frame's wall
// boxes; if it would meet one, it stops there (keeping its velocity, which the contact with the wall
// then takes up), as Bullet's own sweep would stop it.
void PhysicsWorld::SweepMoves(btScalar h) {
    const size_t n = _bodies.size();
    _sweptFraction.assign(n, 1);
    _sweptFrom.resize(n);
    if (_settings.ccdMotionThreshold <= 0) return;
    for (size_t i = 0; i < n; ++i) {
        const RigidBody& rb = *_bodies[i];
        const KinematicCompound* c = rb._frame;
        if (!c || !c->_inWorld || c->_guardBoxes.empty()) continue;
        const btRigidBody& body = *rb._body;
        const btVector3 move = body.getLinearVelocity() * h;
        const btScalar threshold = _settings.ccdMotionThreshold * rb._radius;
        if (move.length2() <= threshold * threshold) continue;
        ++_stats.sweeps;
        const btVector3 a = body.getWorldTransform().getOrigin() - c->_anchor;
        const btVector3 b = a + move;
        const btScalar swept = _settings.ccdSweptRadius * rb._radius;
        const btVector3 grow(swept, swept, swept);
        btVector3 lo = a, hi = a;
        lo.setMin(b);
        hi.setMax(b);
        lo -= grow;
        hi += grow;
        btScalar first = 1;
        ForBoxesNear(*c, a, b, swept, [&](int j) {
            const physics::GuardBox& g = c->_guardBoxes[static_cast<size_t>(j)];
            if (lo.x() > g.hi.x() || lo.y() > g.hi.y() || lo.z() > g.hi.z() || hi.x() < g.lo.x() ||
                hi.y() < g.lo.y() || hi.z() < g.lo.z())
                return false;
            first = std::min(first, EntryFraction(g.toBox * (a - g.centre), g.toBox * (b - g.centre), g.half + grow));
            return false;
        });
        if (first >= 1) continue;
        _sweptFraction[i] = first;
        _sweptFrom[i] = body.getWorldTransform().getOrigin();
    }
}

void PhysicsWorld::StopSweptMoves(btScalar h) {
    for (size_t i = 0; i < _sweptFraction.size(); ++i) {
        if (_sweptFraction[i] >= 1) continue;
        btRigidBody& body = *_bodies[i]->_body;
        btTransform pose = body.getWorldTransform();
        pose.setOrigin(_sweptFrom[i] + body.getLinearVelocity() * (h * _sweptFraction[i]));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        ++_stats.sweepStops;
    }
}

// --- The wall guard -----------------------------------------------------------------------------

// Runs after every sub-step. A ball went through a box when, in its compound's frame, its centre
// crossed the box's middle plane across its thinnest axis at a point inside the box's face (see
// PutBack). Such a ball is put back at its place at the start of the sub-step, at rest in the frame.
// The walls stand still in the frame, so the straight line between the two places is the ball's path
// as Bullet moved it.
int PhysicsWorld::GuardWalls(const std::vector<btVector3>& starts) {
    int fixes = 0;
    for (KinematicCompound* c : _compounds) {
        if (!c->_inWorld || c->_guardBoxes.empty()) continue;
        const btVector3& boundsMin = c->_boundsMin;
        const btVector3& boundsMax = c->_boundsMax;
        const btVector3 anchor = c->_anchor;
        for (size_t i = 0; i < _bodies.size(); ++i) {
            if (_bodies[i]->_frame != c) continue;
            btRigidBody& body = *_bodies[i]->_body;
            const btVector3 a = starts[i] - anchor;
            const btVector3 b = body.getWorldTransform().getOrigin() - anchor;
            const btScalar radius = _bodies[i]->_radius;
            if (!physics::MoveBounds(a, b, radius).Meets(boundsMin, boundsMax)) continue;
            auto near = [&](const btVector3& from, const btVector3& to, auto&& visit) {
                return ForBoxesNear(*c, from, to, 0, visit);
            };
            const std::optional<btVector3> back = physics::PutBackAmong(c->_guardBoxes, a, b, radius, near);
            if (!back) continue;
            btTransform pose = body.getWorldTransform();
            pose.setOrigin(*back + anchor);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            ++fixes;
        }
    }
    return fixes;
}

// --- The step -----------------------------------------------------------------------------------

void PhysicsWorld::FinishCompounds() {
    for (KinematicCompound* c : _compounds) c->_from = c->_to;
}

void PhysicsWorld::PullBodies() {
    const Transform* cachedParent = nullptr;
    glm::mat4 parentInverse(1.0f);
    glm::quat parentRotationInverse(1.0f, 0.0f, 0.0f, 0.0f);
    for (RigidBody* rb : _bodies) {
        Transform& t = rb->transform();
        const btTransform pose = WorldPose(*rb);
        glm::vec3 position = ToGlm(pose.getOrigin());
        glm::quat rotation = ToGlm(pose.getRotation());
        if (const Transform* parent = t.parent()) {
            if (parent != cachedParent) {
                cachedParent = parent;
                parentInverse = glm::inverse(parent->localToWorld());
                parentRotationInverse = glm::inverse(parent->rotation());
            }
            position = glm::vec3(parentInverse * glm::vec4(position, 1.0f));
            rotation = glm::normalize(parentRotationInverse * rotation);
        }
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        rb->_version = t.version();
    }
}

void PhysicsWorld::AfterFixedUpdate(float dt) {
    const double start = ThreadCpuMs();
    _stats = StepStats{};
    _subStepCount = std::max(1, _settings.subSteps);
    _subDt = dt / static_cast<float>(_subStepCount);
    _still = physics::FrameMotion::Still(btTransform::getIdentity(), _subDt);

    // 1. What game code changed since the last step.
    SyncBoxes();
    for (KinematicCompound* c : _compounds) {
        if (!c->_dirty) continue;
        RebuildCompound(*c);
        ++_stats.rebuilds;
    }
    UpdateFrames();
    PushBodies();
    EnterBodies();
    MeasureRestLengths();

    // 2. The frames' motion.
    PlanCompounds(dt);
    if (_bodiesAdded) {
        _softUntil = _simTime + _settings.startSoftSeconds;
        _bodiesAdded = false;
    }
    ApplySolverSettings(_simTime < _softUntil);
    GrowNewBodies(dt);

    // 3. Simulate. The tiny extra time keeps float rounding from dropping the last sub-step.
    _subStep = 0;
    _world->stepSimulation(dt * (1.0f + 1e-4f), _subStepCount, _subDt);

    // 4. (Balls that went through a wall were put back after every sub-step.)
    FinishCompounds();

    // 5. Poses into the transforms.
    PullBodies();

    _simTime += dt;
    ++_steps;
    _totalGuardFixes += _stats.guardFixes;
    _stats.subSteps = _subStepCount;
    _stats.bodies = static_cast<int>(_bodies.size());
    _stats.manifolds = _dispatcher->getNumManifolds();
    _stats.poolManifolds = _configuration->getPersistentManifoldPool()->getUsedCount();
    _stats.poolAlgorithms = _configuration->getCollisionAlgorithmPool()->getUsedCount();
    _stats.cpuMs = ThreadCpuMs() - start;
}

}  // namespace engine
