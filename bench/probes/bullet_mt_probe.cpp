// A standalone probe: does a thread-safe, multi-threaded Bullet pay for the densest case of the game?
//
// 500 balls packed into one another at the centre of the densest maze (384 box walls 0.4 thick:
// rings of radius 5 to 17 with gaps and 48 radial blocks, as in bench/physics_bench.cpp, plus the two
// keeper plates), the walls a kinematic compound grouped into 4-unit cells as the game does, posed
// before every sub-step, the balls tied in pairs by force springs. Plain Bullet calls only, so the
// same file builds against Debian's Bullet (no threads) and against a Bullet built with
// BULLET2_MULTITHREADING=ON (BT_THREADSAFE). No wall guard: this measures Bullet alone.
//
// It is not part of the game's build (bench/CMakeLists.txt builds only bench/*.cpp). Build it by hand:
//   Debian's Bullet (libbullet-dev):
//     g++ -std=c++20 -O2 -I/usr/include/bullet bench/probes/bullet_mt_probe.cpp -lBulletDynamics -lBulletCollision -lLinearMath -lpthread -o /tmp/probe-deb
//   a thread-safe Bullet (Debian's source package bullet 3.24+dfsg-2 configured with
//   -DBULLET2_MULTITHREADING=ON, its three libraries installed under /tmp/bullet-mt):
//     g++ -std=c++20 -O2 -DBT_THREADSAFE=1 -I/tmp/bullet-mt/include/bullet bench/probes/bullet_mt_probe.cpp -L/tmp/bullet-mt/lib -Wl,-rpath,/tmp/bullet-mt/lib -lBulletDynamics -lBulletCollision -lLinearMath -lpthread -o /tmp/probe-mt
//   That Bullet: apt-get source bullet (a deb-src entry for bookworm main), then
//     cmake -S bullet-3.24+dfsg -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON -DBULLET2_MULTITHREADING=ON -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
//     cmake --build build -j4 --target LinearMath BulletCollision BulletDynamics
//     and for each of the three: cmake -DCMAKE_INSTALL_PREFIX=/tmp/bullet-mt -P build/src/<lib>/cmake_install.cmake
//     (plus src/btBulletCollisionCommon.h and src/btBulletDynamicsCommon.h into include/bullet).
//   BT_THREADSAFE must match the library: Bullet's inline mutexes and task scheduler depend on it.
//
// Run: probe WORLD SUBSTEPS MODE [THREADS] [STEPS]
//   WORLD: plain (btDiscreteDynamicsWorld), mtpool (btDiscreteDynamicsWorldMt, btCollisionDispatcherMt,
//          btConstraintSolverPoolMt), mtsolver (the same plus btSequentialImpulseConstraintSolverMt for
//          large islands, which splits one island into batches)
//   MODE: spin (500 deg/s about z after 1 s of settling) or still
//   THREADS: task scheduler threads (Bullet's own btDefaultTaskScheduler), Mt worlds only
//   STEPS: measured 0.02 s steps after the settling second (default 300)
// Prints one line: wall-clock ms per step (median, p95), process CPU ms per step (median), balls that
// went through a wall, balls left in the maze, and a hash of the final ball positions (determinism).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcherMt.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorldMt.h>
#include <LinearMath/btThreads.h>
#include <btBulletDynamicsCommon.h>

namespace {

constexpr float kStep = 0.02f;
constexpr float kSettle = 1.0f;
constexpr float kPi = 3.14159265f;
constexpr float kThickness = 0.4f;
constexpr float kCell = 4.0f;

struct RingWall {
    float radius;
    int pieces;
    std::vector<char> omitted;
};
struct RadialWall {
    float beta, r0, r1;  // beta in radians, clockwise from +y
};

std::vector<RingWall> Rings() {
    std::vector<RingWall> rings;
    for (int i = 0; i < 7; ++i) {
        RingWall ring{5.0f + 2.0f * i, 52 + 4 * i, {}};
        ring.omitted.resize(ring.pieces);
        for (int j = 0; j < ring.pieces; ++j) ring.omitted[j] = (j + 3 * i) % 8 < 2;
        rings.push_back(ring);
    }
    return rings;
}

std::vector<RadialWall> Radials() {
    std::vector<RadialWall> radials;
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 8; ++k) {
            const float deg = k * 45.0f + i * 22.5f + 11.0f;
            radials.push_back({deg * kPi / 180, 5.0f + 2.0f * i, 7.0f + 2.0f * i});
        }
    return radials;
}

struct Box {
    btTransform local;
    btVector3 half;
};

// The maze's boxes in its own frame: (length, thickness, height) pieces turned about z.
std::vector<Box> MazeBoxes(const std::vector<RingWall>& rings, const std::vector<RadialWall>& radials) {
    std::vector<Box> boxes;
    auto add = [&](float x, float y, float z, btVector3 size, float zRadians) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(x, y, z));
        t.setRotation(btQuaternion(btVector3(0, 0, 1), zRadians));
        boxes.push_back({t, size * 0.5f});
    };
    for (const RingWall& ring : rings) {
        const float width = (kThickness * 0.5f + ring.radius) * 2 * std::tan(kPi / ring.pieces);
        for (int j = 0; j < ring.pieces; ++j) {
            if (ring.omitted[j]) continue;
            const float th = 2 * kPi * j / ring.pieces;
            add(ring.radius * std::sin(th), ring.radius * std::cos(th), 0, btVector3(width, kThickness, 5), -th);
        }
    }
    for (const RadialWall& w : radials) {
        const float rc = (w.r0 + w.r1) / 2;
        add(rc * std::sin(w.beta), rc * std::cos(w.beta), 0, btVector3(w.r1 - w.r0, kThickness, 5), kPi / 2 - w.beta);
    }
    for (float z : {-3.0f, 3.0f}) add(0, 0, z, btVector3(40, 40, 2), 0);  // the keepers
    return boxes;
}

// Counts balls that went through a wall, as bench/physics_bench.cpp does: a ring's centre line
// crossed outside its gaps, a radial block's line crossed along the block, or a keeper passed; each
// counted when the ball settles on the other side.
class LeakCounter {
public:
    LeakCounter(const std::vector<RingWall>& rings, const std::vector<RadialWall>& radials, float rb, size_t balls)
        : _rings(rings), _radials(radials), _rb(rb) {
        const size_t walls = rings.size() + radials.size();
        _prev.assign(balls * 2, 0);
        _side.assign(balls * walls, 0);
        _bad.assign(balls * walls, 0);
        _gone.assign(balls, 0);
    }

    // local: ball centres in the maze's frame; alive: still in the world.
    void Check(const std::vector<btVector3>& local, const std::vector<char>& alive) {
        const size_t walls = _rings.size() + _radials.size();
        const float band = kThickness * 0.5f + _rb;
        for (size_t i = 0; i < local.size(); ++i) {
            if (_gone[i]) continue;
            if (!alive[i]) {
                _gone[i] = 1;
                continue;
            }
            const float px = local[i].x(), py = local[i].y();
            if (std::abs(local[i].z()) > 2.5f) {
                if (std::abs(px) < 20 && std::abs(py) < 20) ++leaks;
                _gone[i] = 1;
                continue;
            }
            const float qx = _started ? _prev[2 * i] : px, qy = _started ? _prev[2 * i + 1] : py;
            for (size_t k = 0; k < _rings.size(); ++k) {
                const RingWall& r = _rings[k];
                const size_t idx = i * walls + k;
                const float rho = std::hypot(px, py), rho0 = std::hypot(qx, qy);
                if (_started && (rho0 < r.radius) != (rho < r.radius)) {
                    float cx, cy;
                    Crossing(qx, qy, px, py, r.radius, cx, cy);
                    _bad[idx] = !InRingGap(r, cx, cy);
                }
                const signed char side = rho < r.radius - band ? -1 : rho > r.radius + band ? 1 : _side[idx];
                if (_side[idx] == 0) _side[idx] = rho < r.radius ? -1 : 1;
                if (side != 0 && side != _side[idx]) {
                    if (_bad[idx]) ++leaks;
                    _side[idx] = side;
                    _bad[idx] = 0;
                }
            }
            for (size_t k = 0; k < _radials.size(); ++k) {
                const RadialWall& w = _radials[k];
                const size_t idx = i * walls + _rings.size() + k;
                const float sb = std::sin(w.beta), cb = std::cos(w.beta);
                const float u0 = qx * sb + qy * cb, v0 = qx * cb - qy * sb;
                const float u1 = px * sb + py * cb, v1 = px * cb - py * sb;
                if (_started && (v0 < 0) != (v1 < 0)) {
                    const float u = u0 + v0 / (v0 - v1) * (u1 - u0);
                    _bad[idx] = u > w.r0 + kThickness / 2 + _rb && u < w.r1 - kThickness / 2 - _rb;
                }
                const signed char side = v1 < -band ? -1 : v1 > band ? 1 : _side[idx];
                if (_side[idx] == 0) _side[idx] = v1 < 0 ? -1 : 1;
                if (side != 0 && side != _side[idx]) {
                    if (_bad[idx]) ++leaks;
                    _side[idx] = side;
                    _bad[idx] = 0;
                }
            }
            _prev[2 * i] = px;
            _prev[2 * i + 1] = py;
        }
        _started = true;
    }

    int leaks = 0;

private:
    static void Crossing(float x0, float y0, float x1, float y1, float radius, float& cx, float& cy) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float a = dx * dx + dy * dy, b = 2 * (x0 * dx + y0 * dy), c = x0 * x0 + y0 * y0 - radius * radius;
        const float disc = b * b - 4 * a * c;
        cx = x1;
        cy = y1;
        if (a < 1e-12f || disc < 0) return;
        const float s1 = (-b - std::sqrt(disc)) / (2 * a), s2 = (-b + std::sqrt(disc)) / (2 * a);
        const float s = std::clamp(s1 >= 0 && s1 <= 1 ? s1 : s2, 0.0f, 1.0f);
        cx = x0 + dx * s;
        cy = y0 + dy * s;
    }

    bool InRingGap(const RingWall& r, float x, float y) const {
        const float step = 2 * kPi / r.pieces;
        float ang = std::atan2(x, y);
        if (ang < 0) ang += 2 * kPi;
        const float margin = (_rb + 0.05f) / r.radius;
        for (float a : {ang - margin, ang, ang + margin}) {
            int j = static_cast<int>(std::lround(a / step)) % r.pieces;
            if (j < 0) j += r.pieces;
            if (r.omitted[j]) return true;
        }
        return false;
    }

    const std::vector<RingWall>& _rings;
    const std::vector<RadialWall>& _radials;
    float _rb;
    std::vector<float> _prev;
    std::vector<signed char> _side;
    std::vector<char> _bad;
    std::vector<char> _gone;
    bool _started = false;
};

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

struct Probe {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btConstraintSolverPoolMt> pool;
    std::unique_ptr<btConstraintSolver> solverMt;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

    std::vector<std::unique_ptr<btCompoundShape>> partShapes;
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btRigidBody>> parts;
    std::unique_ptr<btSphereShape> ballShape;
    std::vector<std::unique_ptr<btRigidBody>> balls;
    std::vector<char> alive;
    std::vector<int> springTo;
    std::vector<float> rest;

    int subSteps = 1, subStep = 0;
    float fromAngle = 0, toAngle = 0, spin = 0;  // radians, rad/s about z
};

void PreTick(btDynamicsWorld* w, btScalar) {
    Probe& p = *static_cast<Probe*>(w->getWorldUserInfo());
    ++p.subStep;
    const float f = static_cast<float>(p.subStep) / p.subSteps;
    btTransform pose;
    pose.setIdentity();
    pose.setRotation(btQuaternion(btVector3(0, 0, 1), p.fromAngle + (p.toAngle - p.fromAngle) * f));
    for (auto& part : p.parts) {
        part->setWorldTransform(pose);
        part->setInterpolationWorldTransform(pose);
        part->setLinearVelocity(btVector3(0, 0, 0));
        part->setAngularVelocity(btVector3(0, 0, p.spin));
        part->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        part->setInterpolationAngularVelocity(btVector3(0, 0, p.spin));
    }
    w->clearForces();
    static_cast<btDiscreteDynamicsWorld*>(w)->applyGravity();
    for (size_t i = 0; i < p.balls.size(); ++i) {
        const int j = p.springTo[i];
        if (!p.alive[i] || !p.alive[j]) continue;
        btRigidBody& a = *p.balls[i];
        btRigidBody& b = *p.balls[j];
        const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
        const btScalar len = d.length();
        if (len < 1e-6f) continue;
        const btVector3 n = d / len;
        const btScalar force = 10.0f * (len - p.rest[i]) + 0.2f * (b.getLinearVelocity() - a.getLinearVelocity()).dot(n);
        a.applyCentralForce(force * n);
        b.applyCentralForce(-force * n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s plain|mtpool|mtsolver SUBSTEPS spin|still [THREADS] [STEPS]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const int subSteps = std::atoi(argv[2]);
    const bool spinning = std::string(argv[3]) == "spin";
    const int threads = argc > 4 ? std::atoi(argv[4]) : 1;
    const int steps = argc > 5 ? std::atoi(argv[5]) : 300;
    const bool mt = kind != "plain";

    if (mt) {
        btITaskScheduler* scheduler = btCreateDefaultTaskScheduler();
        if (!scheduler) {
            std::fprintf(stderr, "this Bullet has no task scheduler (built without BT_THREADSAFE)\n");
            return 1;
        }
        scheduler->setNumThreads(threads);
        btSetTaskScheduler(scheduler);
    }

    Probe p;
    p.subSteps = subSteps;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    p.config = std::make_unique<btDefaultCollisionConfiguration>(info);
    if (mt)
        p.dispatcher = std::make_unique<btCollisionDispatcherMt>(p.config.get());
    else
        p.dispatcher = std::make_unique<btCollisionDispatcher>(p.config.get());
    p.boxSphere.m_swapped = true;
    p.dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &p.sphereBox);
    p.dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &p.boxSphere);
    p.broadphase = std::make_unique<btDbvtBroadphase>();
    p.broadphase->m_deferedcollide = true;
    if (!mt) {
        p.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        p.world = std::make_unique<btDiscreteDynamicsWorld>(p.dispatcher.get(), p.broadphase.get(), p.solver.get(),
                                                            p.config.get());
    } else {
        p.pool = std::make_unique<btConstraintSolverPoolMt>(std::max(1, threads));
        if (kind == "mtsolver") p.solverMt = std::make_unique<btSequentialImpulseConstraintSolverMt>();
        p.world = std::make_unique<btDiscreteDynamicsWorldMt>(p.dispatcher.get(), p.broadphase.get(), p.pool.get(),
                                                              p.solverMt.get(), p.config.get());
    }
    btDiscreteDynamicsWorld& world = *p.world;
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.setInternalTickCallback(&PreTick, &p, true);
    btContactSolverInfo& solverInfo = world.getSolverInfo();
    solverInfo.m_numIterations = 10;
    solverInfo.m_splitImpulse = 1;

    // Walls: boxes grouped by the 4-unit cell of their centre into kinematic compound parts; a box
    // wider than two cells (a keeper) gets a part of its own.
    const std::vector<RingWall> rings = Rings();
    const std::vector<RadialWall> radials = Radials();
    const std::vector<Box> boxes = MazeBoxes(rings, radials);
    std::map<std::tuple<int, int, int>, btCompoundShape*> partOfCell;
    int own = 0;
    for (const Box& box : boxes) {
        auto shape = std::make_unique<btBoxShape>(box.half);
        const btScalar margin = std::min<btScalar>(CONVEX_DISTANCE_MARGIN, 0.1f * box.half[box.half.minAxis()]);
        shape->setMargin(margin);
        shape->setImplicitShapeDimensions(box.half - btVector3(margin, margin, margin));
        btVector3 lo, hi;
        shape->getAabb(box.local, lo, hi);
        const btVector3 size = hi - lo;
        std::tuple<int, int, int> key;
        if (std::max(size.x(), size.y()) > 2 * kCell)
            key = {-1000000, own++, 0};
        else
            key = {static_cast<int>(std::floor(box.local.getOrigin().x() / kCell)),
                   static_cast<int>(std::floor(box.local.getOrigin().y() / kCell)),
                   static_cast<int>(std::floor(box.local.getOrigin().z() / kCell))};
        btCompoundShape*& part = partOfCell[key];
        if (!part) {
            p.partShapes.push_back(std::make_unique<btCompoundShape>(true, 0));
            part = p.partShapes.back().get();
        }
        part->addChildShape(box.local, shape.get());
        p.boxShapes.push_back(std::move(shape));
    }
    for (auto& shape : p.partShapes) {
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shape.get());
        ci.m_startWorldTransform.setIdentity();
        ci.m_friction = 0.5f;
        ci.m_restitution = 0.3f;
        auto body = std::make_unique<btRigidBody>(ci);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        p.parts.push_back(std::move(body));
    }

    // 500 balls packed into one another at the centre, each tied to the next by a spring.
    const int ballCount = 500, d = 18;
    const float radius = 11.0f / d * 0.5f, spacing = 4.0f / d;
    p.ballShape = std::make_unique<btSphereShape>(radius);
    btVector3 inertia;
    p.ballShape->calculateLocalInertia(1.0f, inertia);
    uint32_t seed = 1;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (int i = 0; i < ballCount; ++i) {
        const int q = i / d, r = i % d;
        btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, p.ballShape.get(), inertia);
        ci.m_startWorldTransform.setIdentity();
        ci.m_startWorldTransform.setOrigin(btVector3((q - d / 2) * spacing, (r - d / 2) * spacing, random()));
        ci.m_friction = 0.3f;
        ci.m_restitution = 0.3f;
        ci.m_angularDamping = 0.1f;
        auto body = std::make_unique<btRigidBody>(ci);
        world.addRigidBody(body.get());
        p.balls.push_back(std::move(body));
    }
    p.alive.assign(ballCount, 1);
    for (int i = 0; i < ballCount; ++i) {
        p.springTo.push_back(i + 1 < ballCount ? i + 1 : i - 1);
        p.rest.push_back((p.balls[p.springTo[i]]->getWorldTransform().getOrigin() -
                          p.balls[i]->getWorldTransform().getOrigin())
                             .length());
    }

    LeakCounter leaks(rings, radials, radius, ballCount);
    std::vector<btVector3> local(ballCount);
    std::vector<double> wallMs, cpuMs;
    const int settleSteps = static_cast<int>(kSettle / kStep + 0.5f);
    double simTime = 0;
    for (int s = 0; s < settleSteps + steps; ++s) {
        const float spinDeg = spinning && simTime >= kSettle - 1e-6 ? 500.0f : 0.0f;
        p.spin = spinDeg * kPi / 180;
        p.fromAngle = p.toAngle;
        p.toAngle = p.fromAngle + p.spin * kStep;
        p.subStep = 0;
        solverInfo.m_erp2 = simTime < 0.5 ? 0.05f : 0.2f;

        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs();
        world.stepSimulation(kStep * (1 + 1e-4f), subSteps, kStep / subSteps);
        const double c1 = CpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        if (s >= settleSteps) {
            wallMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpuMs.push_back(c1 - c0);
        }
        simTime += kStep;

        const btQuaternion toMaze = btQuaternion(btVector3(0, 0, 1), p.toAngle).inverse();
        for (int i = 0; i < ballCount; ++i) {
            const btVector3 at = p.balls[i]->getWorldTransform().getOrigin();
            local[i] = quatRotate(toMaze, at);
            if (p.alive[i] && at.y() < -23) {  // out of the maze: put away, as in the game
                world.removeRigidBody(p.balls[i].get());
                p.alive[i] = 0;
            }
        }
        leaks.Check(local, p.alive);
    }

    int left = 0;
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < ballCount; ++i) {
        left += p.alive[i];
        const btVector3 at = p.balls[i]->getWorldTransform().getOrigin();
        for (int k = 0; k < 3; ++k) {
            uint32_t bits;
            const float v = at[k];
            std::memcpy(&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    std::printf("%s sub=%d %s threads=%d wall_med=%.3f wall_p95=%.3f cpu_med=%.3f leaks=%d left=%d hash=%016llx\n",
                kind.c_str(), subSteps, spinning ? "spin" : "still", mt ? threads : 1, Percentile(wallMs, 0.5),
                Percentile(wallMs, 0.95), Percentile(cpuMs, 0.5), leaks.leaks, left,
                static_cast<unsigned long long>(hash));
    for (auto& b : p.balls)
        if (b->isInWorld()) world.removeRigidBody(b.get());
    for (auto& b : p.parts) world.removeRigidBody(b.get());
    return 0;
}
