// CPU time of one 0.02 s physics step in the densest wall set of the game: a polar maze of 384 box
// walls 0.4 thick (rings of radius 5 to 17 with gaps, radial blocks between them), up to 500 balls
// packed at its centre and tied by springs, the maze still, spinning at 500 deg/s, reversing at full
// speed every second, or following a played-like pattern. Per-step times are collected and reported
// as counters (median, p95, p99, mean, in ms of thread CPU time), with the mean sub-step count, the
// wall guard's work and the balls that went through a wall (counted the way the physics tests do),
// the heap allocations per step once the balls have settled (operator new and what Bullet's pooled allocator takes from the heap:
// `new`, `bt_alloc`, the most in one step `max_alloc`) and the most contact manifolds and pooled
// collision algorithms in use.
//
// The balls are simulated in the maze's turning frame (they are below it), as in the game.
//
// Arguments: balls, mode (0 still, 1 spin, 2 reverse, 3 played, 4 reverse at 180 deg/s every 4 s),
// sub-steps (0: the settings' own), wall guard (1 on, 0 off).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>


#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/random/Random.h"

// Every heap allocation of the process is counted: operator new (our code, the standard library)
// and what Bullet's allocator takes from the heap (the engine gives Bullet pooled blocks, refilled
// from the heap in chunks; engine::physics::GetBulletMemoryStats counts the refills).
namespace alloc_count {
int64_t news = 0;
int64_t BulletHeap() { return engine::physics::GetBulletMemoryStats().heapAllocations; }
}  // namespace alloc_count

void* operator new(size_t size) {
    ++alloc_count::news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++alloc_count::news;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using engine::GameObject;
using engine::Scene;

constexpr float kStep = 0.02f;
constexpr float kSettle = 1.0f;      // s before the maze starts to turn
// 10 s of steps measured; SPINFALL_BENCH_STEPS sets another count (short runs under valgrind).
int MeasuredSteps() {
    const char* v = std::getenv("SPINFALL_BENCH_STEPS");
    return v ? std::max(1, std::stoi(v)) : 500;
}

enum class Mode { kStill = 0, kSpin = 1, kReverse = 2, kPlayed = 3, kSlowReverse = 4 };

// Spin in deg/s at time t.
float SpinAt(Mode mode, double t) {
    if (t < kSettle) return 0;
    const double s = t - kSettle;
    switch (mode) {
        case Mode::kStill:
            return 0;
        case Mode::kSpin:
            return 500;
        case Mode::kReverse:
            return static_cast<int64_t>(s) % 2 == 0 ? 500.0f : -500.0f;
        case Mode::kSlowReverse:
            return static_cast<int64_t>(s / 4) % 2 == 0 ? 180.0f : -180.0f;
        case Mode::kPlayed: {
            // A 6 s round: a pause, a slow turn, a fast turn, a full-speed reversal, a slow way back.
            const double r = std::fmod(s, 6.0);
            if (r < 1.5) return 0;
            if (r < 3.0) return 180;
            if (r < 4.0) return 500;
            if (r < 5.0) return -500;
            return -90;
        }
    }
    return 0;
}

class Spinner : public engine::Component {
public:
    Mode mode = Mode::kStill;
    float angle = 0;  // degrees

protected:
    void FixedUpdate() override {
        angle += SpinAt(mode, time().fixedTime - kStep) * kStep;
        transform().SetLocalEulerAngles({0, 0, angle});
    }
};

struct RingWall {
    float radius;
    int pieces;
    std::vector<char> omitted;
};
struct RadialWall {
    float beta;  // radians, clockwise from +y
    float r0, r1;
};
struct PolarMaze {
    float thickness = 0.4f;
    std::vector<RingWall> rings;
    std::vector<RadialWall> radials;
};

// Rings of radius 5, 7, ..., 17 with a quarter of their pieces left out, and 48 radial blocks.
PolarMaze DensestMaze() {
    PolarMaze m;
    for (int i = 0; i < 7; ++i) {
        RingWall ring{5.0f + 2.0f * static_cast<float>(i), 52 + 4 * i, {}};
        ring.omitted.resize(static_cast<size_t>(ring.pieces));
        for (int j = 0; j < ring.pieces; ++j) ring.omitted[static_cast<size_t>(j)] = (j + 3 * i) % 8 < 2;
        m.rings.push_back(ring);
    }
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 8; ++k) {
            const float deg = static_cast<float>(k) * 45.0f + static_cast<float>(i) * 22.5f + 11.0f;
            m.radials.push_back({glm::radians(deg), 5.0f + 2.0f * static_cast<float>(i),
                                 7.0f + 2.0f * static_cast<float>(i)});
        }
    return m;
}

GameObject& Box(Scene& s, engine::Transform& parent, glm::vec3 at, glm::vec3 size, float zDegrees) {
    GameObject& box = s.CreateObject("wall", &parent);
    box.transform().SetLocalPosition(at);
    box.transform().SetLocalEulerAngles({0, 0, zDegrees});
    box.transform().SetLocalScale(size);
    box.AddComponent<engine::BoxCollider>();
    return box;
}

int BuildWalls(Scene& s, engine::Transform& parent, const PolarMaze& m) {
    int count = 0;
    for (const RingWall& ring : m.rings) {
        const float width = (m.thickness * 0.5f + ring.radius) * 2 *
                            std::tan(glm::pi<float>() / static_cast<float>(ring.pieces));
        for (int j = 0; j < ring.pieces; ++j) {
            if (ring.omitted[static_cast<size_t>(j)]) continue;
            const float th = 2 * glm::pi<float>() * static_cast<float>(j) / static_cast<float>(ring.pieces);
            Box(s, parent, {ring.radius * std::sin(th), ring.radius * std::cos(th), 0},
                {width, m.thickness, 5}, -glm::degrees(th));
            ++count;
        }
    }
    for (const RadialWall& w : m.radials) {
        const float rc = (w.r0 + w.r1) / 2;
        Box(s, parent, {rc * std::sin(w.beta), rc * std::cos(w.beta), 0}, {w.r1 - w.r0, m.thickness, 5},
            90.0f - glm::degrees(w.beta));
        ++count;
    }
    return count;
}

// Counts balls that went through a wall: a ring's centre line crossed outside its gaps, a radial
// block's line crossed along the block, or a keeper passed; each counted when the ball settles on the
// other side (past thickness / 2 + radius).
class LeakCounter {
public:
    LeakCounter(const PolarMaze& maze, float ballRadius) : _maze(maze), _rb(ballRadius) {}

    void Track(std::vector<GameObject*> balls) {
        _balls = std::move(balls);
        const size_t walls = _maze.rings.size() + _maze.radials.size();
        _prev.assign(_balls.size(), glm::vec2(0));
        _side.assign(_balls.size() * walls, 0);
        _bad.assign(_balls.size() * walls, 0);
        _gone.assign(_balls.size(), 0);
        _started = false;
    }

    void Check(const glm::quat& rotation) {
        const glm::quat toMaze = glm::inverse(rotation);
        const size_t walls = _maze.rings.size() + _maze.radials.size();
        for (size_t i = 0; i < _balls.size(); ++i) {
            if (_gone[i]) continue;
            if (!_balls[i]->activeSelf()) {
                _gone[i] = 1;
                continue;
            }
            const glm::vec3 local = toMaze * _balls[i]->transform().position();
            const glm::vec2 p(local.x, local.y);
            if (std::abs(local.z) > 2.5f) {
                if (std::abs(local.x) < 20 && std::abs(local.y) < 20) ++leaks;
                _gone[i] = 1;
                continue;
            }
            const glm::vec2 p0 = _started ? _prev[i] : p;
            for (size_t k = 0; k < _maze.rings.size(); ++k) {
                const RingWall& r = _maze.rings[k];
                const size_t idx = i * walls + k;
                const float rho = glm::length(p), rho0 = glm::length(p0);
                if (_started && (rho0 < r.radius) != (rho < r.radius))
                    _bad[idx] = !InRingGap(r, Crossing(p0, p, r.radius));
                const float band = _maze.thickness * 0.5f + _rb;
                const signed char side = rho < r.radius - band ? -1 : rho > r.radius + band ? 1 : _side[idx];
                if (_side[idx] == 0) _side[idx] = rho < r.radius ? -1 : 1;
                if (side != 0 && side != _side[idx]) {
                    if (_bad[idx]) ++leaks;
                    _side[idx] = side;
                    _bad[idx] = 0;
                }
            }
            for (size_t k = 0; k < _maze.radials.size(); ++k) {
                const RadialWall& w = _maze.radials[k];
                const size_t idx = i * walls + _maze.rings.size() + k;
                const float sb = std::sin(w.beta), cb = std::cos(w.beta);
                const float u0 = p0.x * sb + p0.y * cb, v0 = p0.x * cb - p0.y * sb;
                const float u1 = p.x * sb + p.y * cb, v1 = p.x * cb - p.y * sb;
                if (_started && (v0 < 0) != (v1 < 0)) {
                    const float u = u0 + v0 / (v0 - v1) * (u1 - u0);
                    _bad[idx] = u > w.r0 + _maze.thickness / 2 + _rb && u < w.r1 - _maze.thickness / 2 - _rb;
                }
                const float band = _maze.thickness * 0.5f + _rb;
                const signed char side = v1 < -band ? -1 : v1 > band ? 1 : _side[idx];
                if (_side[idx] == 0) _side[idx] = v1 < 0 ? -1 : 1;
                if (side != 0 && side != _side[idx]) {
                    if (_bad[idx]) ++leaks;
                    _side[idx] = side;
                    _bad[idx] = 0;
                }
            }
            _prev[i] = p;
        }
        _started = true;
    }

    int leaks = 0;

private:
    static glm::vec2 Crossing(glm::vec2 p0, glm::vec2 p1, float radius) {
        const glm::vec2 d = p1 - p0;
        const float a = glm::dot(d, d), b = 2 * glm::dot(p0, d), c = glm::dot(p0, p0) - radius * radius;
        const float disc = b * b - 4 * a * c;
        if (a < 1e-12f || disc < 0) return p1;
        const float s1 = (-b - std::sqrt(disc)) / (2 * a), s2 = (-b + std::sqrt(disc)) / (2 * a);
        return p0 + d * std::clamp(s1 >= 0 && s1 <= 1 ? s1 : s2, 0.0f, 1.0f);
    }

    bool InRingGap(const RingWall& r, glm::vec2 x) const {
        const float step = 2 * glm::pi<float>() / static_cast<float>(r.pieces);
        float ang = std::atan2(x.x, x.y);  // clockwise from +y, as the pieces are placed
        if (ang < 0) ang += 2 * glm::pi<float>();
        const float margin = (_rb + 0.05f) / r.radius;
        for (float a : {ang - margin, ang, ang + margin}) {
            int j = static_cast<int>(std::lround(a / step)) % r.pieces;
            if (j < 0) j += r.pieces;
            if (r.omitted[static_cast<size_t>(j)]) return true;
        }
        return false;
    }

    const PolarMaze& _maze;
    float _rb;
    std::vector<GameObject*> _balls;
    std::vector<glm::vec2> _prev;
    std::vector<signed char> _side;
    std::vector<char> _bad;
    std::vector<char> _gone;
    bool _started = false;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// The world's defaults, with what the environment overrides for an experiment:
// SPINFALL_BENCH_BROADPHASE (grid, dbvt, sweep), SPINFALL_BENCH_ITERATIONS, SPINFALL_BENCH_CELL,
// SPINFALL_BENCH_GRAVITY (the factor on 9.81),
// SPINFALL_BENCH_CCD (the sweep's motion threshold in radii, 0 for none), SPINFALL_BENCH_SWEPT (its
// sphere in radii).
engine::PhysicsSettings BenchSettings() {
    engine::PhysicsSettings settings;
    auto number = [](const char* name, float& field) {
        if (const char* v = std::getenv(name)) field = std::stof(v);
    };
    if (const char* v = std::getenv("SPINFALL_BENCH_BROADPHASE")) {
        const std::string kind(v);
        settings.broadphase = kind == "sweep" ? engine::PhysicsSettings::Broadphase::kAxisSweep
                              : kind == "dbvt" ? engine::PhysicsSettings::Broadphase::kDbvt
                                               : engine::PhysicsSettings::Broadphase::kGrid;
    }
    float iterations = static_cast<float>(settings.solverIterations);
    number("SPINFALL_BENCH_ITERATIONS", iterations);
    settings.solverIterations = static_cast<int>(iterations);
    number("SPINFALL_BENCH_CELL", settings.compoundCell);
    number("SPINFALL_BENCH_GRAVITY", settings.gravityScale);
    number("SPINFALL_BENCH_CCD", settings.ccdMotionThreshold);
    number("SPINFALL_BENCH_SWEPT", settings.ccdSweptRadius);
    return settings;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int ballCount = static_cast<int>(state.range(0));
    const Mode mode = static_cast<Mode>(state.range(1));
    const int subStepsArg = static_cast<int>(state.range(2));
    const bool guard = state.range(3) != 0;
    const PolarMaze maze = DensestMaze();
    const int d = ballCount <= 206 ? 17 : 18;
    const float ballSize = 11.0f / static_cast<float>(d);

    engine::ServiceRegistry services;
    engine::SceneManager manager(services);
    GameObject* mazeObject = nullptr;
    std::vector<GameObject*> balls;
    int wallCount = 0;
    manager.Register("bench", [&](Scene& s) {
        engine::PhysicsSettings settings = BenchSettings();
        if (subStepsArg > 0) settings.subSteps = subStepsArg;
        settings.wallGuard = guard;
        s.System<engine::PhysicsWorld>().SetSettings(settings);
        mazeObject = &s.CreateObject("maze");
        mazeObject->AddComponent<engine::KinematicCompound>();
        mazeObject->AddComponent<Spinner>().mode = mode;
        GameObject& parts = s.CreateObject("parts", &mazeObject->transform());
        wallCount = BuildWalls(s, parts.transform(), maze);
        for (float z : {-3.0f, 3.0f}) Box(s, mazeObject->transform(), {0, 0, z}, {40, 40, 2}, 0);
        engine::RandomGenerator random(1);
        for (int i = 0; i < ballCount; ++i) {
            const int q = i / d, r = i % d;
            const float spacing = 4.0f / static_cast<float>(d);
            GameObject& ball = s.CreateObject("ball", &mazeObject->transform());
            ball.transform().SetLocalPosition({static_cast<float>(q - d / 2) * spacing,
                                               static_cast<float>(r - d / 2) * spacing,
                                               random.Range(-1.0f, 1.0f)});
            ball.transform().SetLocalScale(glm::vec3(ballSize));
            ball.AddComponent<engine::RigidBody>();
            ball.AddComponent<engine::SpringJoint>();
            balls.push_back(&ball);
        }
    });
    manager.LoadSceneNow("bench");
    for (size_t k = 0; k < balls.size(); ++k) {
        const size_t other = k + 1 < balls.size() ? k + 1 : k - 1;
        balls[k]->GetComponent<engine::SpringJoint>()->SetConnectedBody(
            balls[other]->GetComponent<engine::RigidBody>());
    }
    auto& world = manager.current()->System<engine::PhysicsWorld>();
    LeakCounter leaks(maze, ballSize * 0.5f);
    leaks.Track(balls);

    auto step = [&] {
        manager.RunFrame(kStep);
        leaks.Check(mazeObject->transform().rotation());
        for (GameObject* b : balls)  // out of the maze: credited and put away, as in the game
            if (b->activeSelf() && b->transform().position().y < -23) b->SetActive(false);
    };
    while (manager.time().fixedTime < kSettle - 1e-6) step();

    std::vector<double> ms;
    double subSteps = 0, guardMs = 0;
    int64_t guardFixes = 0, sweeps = 0, news = 0, bulletAllocs = 0, maxAllocs = 0;
    int maxManifolds = 0, maxPoolManifolds = 0, maxPoolAlgorithms = 0;
    for (auto _ : state) {
        const int64_t news0 = alloc_count::news, bullet0 = alloc_count::BulletHeap();
        step();
        news += alloc_count::news - news0;
        bulletAllocs += alloc_count::BulletHeap() - bullet0;
        maxAllocs = std::max(maxAllocs, alloc_count::news - news0 + alloc_count::BulletHeap() - bullet0);
        const auto& stats = world.lastStep();
        maxManifolds = std::max(maxManifolds, stats.manifolds);
        maxPoolManifolds = std::max(maxPoolManifolds, stats.poolManifolds);
        maxPoolAlgorithms = std::max(maxPoolAlgorithms, stats.poolAlgorithms);
        ms.push_back(stats.cpuMs);
        subSteps += stats.subSteps;
        guardMs += stats.guardMs;
        guardFixes += stats.guardFixes;
        sweeps += stats.sweeps;
    }
    int left = 0;
    double rhoSum = 0;
    for (GameObject* b : balls) {
        if (!b->activeSelf()) continue;
        ++left;
        const glm::vec3 p = b->transform().position();
        rhoSum += std::hypot(p.x, p.y);
    }
    const double n = static_cast<double>(ms.size());
    double sum = 0;
    for (double x : ms) sum += x;
    state.counters["walls"] = wallCount;
    state.counters["med_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["mean_ms"] = sum / n;
    state.counters["sub"] = subSteps / n;
    state.counters["guard_ms"] = guardMs / n;
    state.counters["fixes"] = static_cast<double>(guardFixes);
    state.counters["sweeps"] = static_cast<double>(sweeps) / n;  // balls swept against the walls per step
    state.counters["leaks"] = leaks.leaks;
    state.counters["left"] = left;
    state.counters["rho"] = left ? rhoSum / left : 0;  // how far out the balls still inside have come
    // Heap allocations per step (operator new, Bullet's allocator), the most in one step, and the
    // most contact manifolds and pooled collision algorithms in use.
    state.counters["new"] = static_cast<double>(news) / n;
    state.counters["bt_alloc"] = static_cast<double>(bulletAllocs) / n;
    state.counters["max_alloc"] = static_cast<double>(maxAllocs);
    state.counters["manifolds"] = maxManifolds;
    state.counters["pool_mf"] = maxPoolManifolds;
    state.counters["pool_alg"] = maxPoolAlgorithms;
}

void Args(benchmark::internal::Benchmark* b) {
    for (int mode : {0, 1, 2, 3})
        for (int balls : {100, 220, 500}) b->Args({balls, mode, 0, 1});
    b->Args({500, 4, 0, 1});
    // More sub-steps, and what the wall guard is worth (leaks counted with it off).
    for (int sub : {2, 4}) b->Args({500, 2, sub, 1});
    for (int mode : {1, 2, 3}) b->Args({500, mode, 0, 0});
}

BENCHMARK(BM_PhysicsStep)
    ->Apply(Args)
    ->ArgNames({"balls", "mode", "sub", "guard"})
    ->Iterations(MeasuredSteps())
    ->Unit(benchmark::kMillisecond);

}  // namespace
