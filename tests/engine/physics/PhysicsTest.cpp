#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/random/Random.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using spinfall::testing::SceneFixture;

constexpr float kStep = 0.02f;  // one physics step per frame

GameObject& MakeBall(Scene& s, const glm::vec3& at, float diameter = 0.6f, Transform* parent = nullptr) {
    GameObject& ball = s.CreateObject("ball", parent);
    ball.transform().SetLocalPosition(at);
    ball.transform().SetLocalScale(glm::vec3(diameter));
    ball.AddComponent<RigidBody>();
    return ball;
}

GameObject& MakeBox(Scene& s, const glm::vec3& at, const glm::vec3& size, Transform* parent = nullptr,
                    float zDegrees = 0) {
    GameObject& box = s.CreateObject("box", parent);
    box.transform().SetLocalPosition(at);
    box.transform().SetLocalEulerAngles({0, 0, zDegrees});
    box.transform().SetLocalScale(size);
    box.AddComponent<BoxCollider>();
    return box;
}

class PhysicsTest : public SceneFixture {
protected:
    void Steps(int n) { StepFrames(n, kStep); }
    PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }
};

TEST_F(PhysicsTest, BallFallsUnderGravityAndTransformFollows) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) { ball = &MakeBall(s, {1, 50, 2}); });
    Steps(50);  // 1 s
    // Free fall: 0.5 * 9.81 * 1^2 = 4.905; the step-wise integration lands within a few percent.
    const glm::vec3 p = ball->transform().position();
    EXPECT_NEAR(50.0f - p.y, 4.905f, 0.15f);
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsTest, GravityScaleAndBallFieldsComeFromSettings) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravityScale = 2.0f;
        s.System<PhysicsWorld>().SetSettings(settings);
        ball = &MakeBall(s, {0, 0, 0});
    });
    Steps(50);
    EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity().y, -19.62f, 0.1f);
}

// A ball dropped on a floor rests on it, whatever moved it under a parent; with the floor's collider
// switched off it falls through, and switched on again the floor holds the next ball.
TEST_F(PhysicsTest, SwitchedOffColliderLetsBallFallThrough) {
    GameObject *ball = nullptr, *floor = nullptr;
    Load([&](Scene& s) {
        GameObject& holder = s.CreateObject("holder");
        holder.transform().SetLocalPosition({0, -1, 0});
        floor = &MakeBox(s, {0, 0, 0}, {10, 1, 10}, &holder.transform());  // top face at y = -0.5
        ball = &MakeBall(s, {0, 1, 0}, 1.0f);
    });
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);  // resting: centre one radius above

    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(floor->GetComponent<BoxCollider>()->enabled());
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -3.0f);

    floor->GetComponent<BoxCollider>()->SetEnabled(true);
    ball->transform().SetPosition({0, 2, 0});
    ball->GetComponent<RigidBody>()->Stop();
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
}


// A maze's balls are shown inside each other; each one's collision sphere starts at half its size
// and grows to the whole over the soft start. Two balls shown half overlapping, with no gravity,
// barely meet at first and stand at least a whole diameter apart once grown; a ball shown on a floor sinks
// to its half size there and ends resting one whole radius above it.
TEST_F(PhysicsTest, FreshBallsGrowIntoTheirWholeSpheres) {
    GameObject *a = nullptr, *b = nullptr, *resting = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravityScale = 0.0f;
        s.System<PhysicsWorld>().SetSettings(settings);
        a = &MakeBall(s, {0, 10, 0}, 0.6f);
        b = &MakeBall(s, {0.3f, 10, 0}, 0.6f);
    });
    Steps(1);
    EXPECT_LT(glm::distance(a->transform().position(), b->transform().position()), 0.32f);
    Steps(60);
    EXPECT_GT(glm::distance(a->transform().position(), b->transform().position()), 0.58f);

    Load([&](Scene& s) {
        MakeBox(s, {0, -1, 0}, {10, 1, 10});  // top face at y = -0.5
        resting = &MakeBall(s, {0, -0.2f, 0}, 0.6f);
    });
    Steps(5);
    EXPECT_LT(resting->transform().position().y, -0.25f);
    Steps(100);
    EXPECT_NEAR(resting->transform().position().y, -0.2f, 0.02f);
}
// A wall piece thicker than long (a short piece of a ring) that names its thickness: a ball shot
// through that thickness in one step, faster than any contact can stop, is put back on its side by
// the guard (which would otherwise watch the piece's shorter side, its length).
TEST_F(PhysicsTest, WallGuardWatchesTheThicknessAPieceNames) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravity = 0;
        settings.ccdMotionThreshold = 0;  // no sweep: the guard alone
        s.System<PhysicsWorld>().SetSettings(settings);
        GameObject& maze = s.CreateObject("maze");
        maze.AddComponent<KinematicCompound>();
        MakeBox(s, {0, 0, 0}, {0.6f, 1.0f, 5}, &maze.transform()).GetComponent<BoxCollider>()->thicknessAxis = 1;
        ball = &MakeBall(s, {0, -0.9f, 0}, 0.6f, &maze.transform());
    });
    Steps(1);
    ball->GetComponent<RigidBody>()->SetVelocity({0, 120, 0});
    Steps(1);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "the ball went through the piece";
}

TEST_F(PhysicsTest, StandaloneBoxFollowsItsTransform) {
    GameObject *ball = nullptr, *floor = nullptr;
    Load([&](Scene& s) {
        floor = &MakeBox(s, {0, -0.5f, 0}, {4, 1, 4});
        ball = &MakeBall(s, {0, 1, 0}, 1.0f);
    });
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    floor->transform().SetLocalPosition({20, -0.5f, 0});  // moved away: the ball falls
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, SpringPullsTwoBallsTogether) {
    GameObject *a = nullptr, *b = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravityScale = 0;
        s.System<PhysicsWorld>().SetSettings(settings);
        a = &MakeBall(s, {-2, 0, 0});
        b = &MakeBall(s, {2, 0, 0});
        a->AddComponent<SpringJoint>();
    });
    auto* spring = a->GetComponent<SpringJoint>();
    spring->SetConnectedBody(b->GetComponent<RigidBody>());
    EXPECT_FLOAT_EQ(spring->restLength(), 4.0f);  // the distance when connected
    Steps(50);
    EXPECT_NEAR(glm::distance(a->transform().position(), b->transform().position()), 4.0f, 1e-3f);

    spring->SetRestLength(1.0f);
    Steps(10);
    const float early = glm::distance(a->transform().position(), b->transform().position());
    EXPECT_LT(early, 4.0f);
    // Symmetric pull: the centre stays put.
    EXPECT_NEAR(a->transform().position().x + b->transform().position().x, 0.0f, 1e-3f);
    Steps(500);
    EXPECT_LT(glm::distance(a->transform().position(), b->transform().position()), early);

    // A hidden partner: the spring does nothing.
    b->SetActive(false);
    const glm::vec3 v = a->GetComponent<RigidBody>()->velocity();
    Steps(5);
    EXPECT_NEAR(glm::distance(a->GetComponent<RigidBody>()->velocity(), v), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, RestLengthOfHiddenBallsIsMeasuredAtTheFirstStep) {
    GameObject *a = nullptr, *b = nullptr;
    Load([&](Scene& s) {
        a = &MakeBall(s, {0, 0, 0});
        b = &MakeBall(s, {3, 0, 0});
        a->AddComponent<SpringJoint>();
        a->SetActive(false);
    });
    auto* spring = a->GetComponent<SpringJoint>();
    spring->SetConnectedBody(b->GetComponent<RigidBody>());
    a->SetActive(true);
    a->transform().SetPosition({0, 2, 0});  // placed after connecting, as a pool would
    b->transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(spring->restLength(), 2.0f, 1e-4f);
}

// Hiding leaves the simulation; showing again enters at the transform's place, at rest, even when the
// pooled object was moved while hidden.
TEST_F(PhysicsTest, HidingRemovesTheBodyAndShowingReAddsItWhereItsTransformIs) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) { ball = &MakeBall(s, {0, 0, 0}); });
    auto* body = ball->GetComponent<RigidBody>();
    Steps(10);
    EXPECT_TRUE(body->inWorld());
    EXPECT_EQ(world().lastStep().bodies, 1);

    ball->SetActive(false);
    EXPECT_FALSE(body->inWorld());
    const glm::vec3 hiddenAt = ball->transform().position();
    Steps(10);
    EXPECT_EQ(world().lastStep().bodies, 0);
    EXPECT_EQ(ball->transform().position(), hiddenAt);

    ball->transform().SetPosition({5, 7, 0});
    ball->SetActive(true);
    EXPECT_TRUE(body->inWorld());
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 7.0f, 0.01f);
}

TEST_F(PhysicsTest, WrittenPlacementMovesTheBodyAndKeepsItsVelocity) {
    GameObject* ball = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravityScale = 0;
        s.System<PhysicsWorld>().SetSettings(settings);
        GameObject& container = s.CreateObject("container");
        container.transform().SetLocalPosition({10, 0, 0});
        ball = &MakeBall(s, {0, 0, 0}, 0.6f, &container.transform());
    });
    auto* body = ball->GetComponent<RigidBody>();
    body->SetVelocity({1, 0, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(ball->transform().localPosition().x, 1.0f, 1e-3f);
    // The parent moves: the body stays where it is in the world.
    ball->transform().parent()->SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 11.02f, 1e-3f);
    // A written placement (with a new scale) moves the body.
    ball->transform().SetLocalPosition({0, 3, 0});
    ball->transform().SetLocalScale(glm::vec3(2.0f));
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body->radius(), 1.0f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
}

// A compound's child boxes are placed after they are shown (as a pool hands out pieces); the shape
// picks up their final places, and pieces shown, hidden and switched all land in one rebuild.
TEST_F(PhysicsTest, CompoundChildrenFollowTheirPlacementAndSwitches) {
    GameObject *maze = nullptr, *a = nullptr, *b = nullptr, *ball = nullptr;
    Load([&](Scene& s) {
        maze = &s.CreateObject("maze");
        maze->AddComponent<KinematicCompound>();
        GameObject& parts = s.CreateObject("parts", &maze->transform());
        a = &MakeBox(s, {0, 0, 0}, {1, 1, 1}, &parts.transform());
        b = &MakeBox(s, {0, 0, 0}, {1, 1, 1}, &parts.transform());
        b->SetActive(false);
        ball = &MakeBall(s, {0, 3, 0}, 1.0f, &maze->transform());
    });
    a->transform().SetLocalPosition({0, -1, 0});  // top at y = -0.5
    a->transform().SetLocalScale({6, 1, 6});
    Steps(1);
    auto* compound = maze->GetComponent<KinematicCompound>();
    EXPECT_EQ(compound->childCount(), 1u);
    EXPECT_EQ(a->GetComponent<BoxCollider>()->compound(), compound);
    Steps(80);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);

    // One frame: the floor piece is hidden, the other shown and placed lower.
    a->SetActive(false);
    b->SetActive(true);
    b->transform().SetLocalPosition({0, -5, 0});
    b->transform().SetLocalScale({6, 1, 6});
    Steps(1);
    EXPECT_EQ(compound->childCount(), 1u);
    EXPECT_EQ(world().lastStep().rebuilds, 1);
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, -4.0f, 0.05f);

    b->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(compound->childCount(), 0u);
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -6.0f);
}

// A compound that turns carries a ball resting on a paddle: contacts see the wall's speed. The blade
// is one long box or ten short ones, which the compound groups into several parts by place; the parts
// must all move as one.
TEST_F(PhysicsTest, TurningCompoundMovesWithItsObject) {
    for (int pieces : {1, 10}) {
        SCOPED_TRACE(pieces);
        GameObject *maze = nullptr, *ball = nullptr;
        Load([&](Scene& s) {
            PhysicsSettings settings;
            settings.gravityScale = 0;
            s.System<PhysicsWorld>().SetSettings(settings);
            maze = &s.CreateObject("maze");
            maze->AddComponent<KinematicCompound>();
            const float length = 10.0f / static_cast<float>(pieces);  // a blade from the centre along +x
            for (int i = 0; i < pieces; ++i)
                MakeBox(s, {(static_cast<float>(i) + 0.5f) * length, 0, 0}, {length, 0.4f, 5},
                        &maze->transform());
            ball = &MakeBall(s, {8, 0.6f, 0}, 0.6f, &maze->transform());  // just above the blade
        });
        // Turn at 90 deg/s for 1 s: the blade sweeps the ball around to about +y.
        float angle = 0;
        for (int i = 0; i < 50; ++i) {
            angle += 90.0f * kStep;
            maze->transform().SetLocalEulerAngles({0, 0, angle});
            Steps(1);
        }
        auto* compound = maze->GetComponent<KinematicCompound>();
        EXPECT_EQ(compound->childCount(), static_cast<size_t>(pieces));
        if (pieces > 1) {
            EXPECT_GT(compound->partCount(), 1u);
        }
        EXPECT_NEAR(compound->angularVelocity().z, glm::radians(90.0f), 1e-3f);
        const glm::vec3 p = ball->transform().position();
        EXPECT_GT(p.y, 5.0f);  // pushed round from +x toward +y
        EXPECT_NEAR(p.z, 0.0f, 0.05f);
    }
}

// A crowd of balls on springs poured into a turning cup after Restart moves the same, to the last
// bit, whether the world is new or has simulated the same balls (and others) elsewhere before: the
// order of Bullet's objects, its broadphase, its leftover time and the balls' old places all go.
// Without Restart that history shows.
class RestartTest : public PhysicsTest {
protected:
    std::vector<glm::vec3> PourCrowd(bool history, bool restart) {
        GameObject* cup = nullptr;
        std::vector<GameObject*> crowd, others;
        Load([&](Scene& s) {
            cup = &s.CreateObject("cup");
            cup->AddComponent<KinematicCompound>();
            MakeBox(s, {0, -4, 0}, {12, 0.4f, 5}, &cup->transform());
            MakeBox(s, {-6, 0, 0}, {0.4f, 8, 5}, &cup->transform());
            MakeBox(s, {6, 0, 0}, {0.4f, 8, 5}, &cup->transform());
            MakeBox(s, {0, -1, 0}, {3, 0.4f, 5}, &cup->transform(), 30);
            for (int i = 0; i < 40; ++i) crowd.push_back(&MakeBall(s, {0, 0, 0}, 0.6f, &cup->transform()));
            for (int i = 0; i < 10; ++i) others.push_back(&MakeBall(s, {0, 0, 0}, 0.6f, &cup->transform()));
            for (GameObject* ball : crowd) ball->AddComponent<SpringJoint>();
            for (GameObject* ball : crowd) ball->SetActive(false);
            for (GameObject* ball : others) ball->SetActive(false);
        });
        float angle = 0;
        auto turn = [&](float degreesPerStep, int steps) {
            for (int i = 0; i < steps; ++i) {
                angle += degreesPerStep;
                cup->transform().SetLocalEulerAngles({0, 0, angle});
                Steps(1);
            }
        };
        auto show = [](const std::vector<GameObject*>& balls, float x0, float y0) {
            for (size_t i = 0; i < balls.size(); ++i) {
                balls[i]->SetActive(true);
                const float column = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
                balls[i]->transform().SetPosition({x0 + 0.7f * column, y0 + 0.7f * row, 0});
                balls[i]->transform().SetRotation(glm::quat(1, 0, 0, 0));
            }
        };
        if (history) {
            show(others, -2, 1);
            show(crowd, -3, 3);
            turn(1.5f, 40);
            for (size_t i = 0; i < crowd.size(); i += 3) crowd[i]->SetActive(false);
            turn(-2.0f, 20);
            for (GameObject* ball : crowd) ball->SetActive(false);
            for (GameObject* ball : others) ball->SetActive(false);
            angle = 0;
            cup->transform().SetLocalEulerAngles({0, 0, 0});
        }
        show(crowd, -2.5f, 0);
        for (size_t i = 0; i + 1 < crowd.size(); ++i)
            crowd[i]->GetComponent<SpringJoint>()->SetConnectedBody(crowd[i + 1]->GetComponent<RigidBody>());
        if (restart) world().Restart();
        turn(1.0f, 30);
        show(others, -1, 2);  // shown after the restart, they enter where they are placed, not where they were
        turn(1.0f, 30);
        std::vector<glm::vec3> at;
        for (GameObject* ball : crowd) at.push_back(ball->transform().position());
        return at;
    }
};

TEST_F(RestartTest, CrowdMovesTheSameWhateverTheWorldSimulatedBefore) {
    const std::vector<glm::vec3> fresh = PourCrowd(false, true);
    EXPECT_EQ(PourCrowd(true, true), fresh);
    EXPECT_NE(PourCrowd(true, false), PourCrowd(false, false));
    // The pour did happen: the crowd fell into the cup.
    EXPECT_LT(fresh.front().y, -1.0f);
}

// --- Leaks ---------------------------------------------------------------------------------------

// Turns its object about z at 500 deg/s after a settling second, reversing at full speed every
// `reverseEvery` seconds when that is above 0.
class Spinner : public Component {
public:
    float degreesPerSecond = 500;
    float settle = 1.0f;
    float reverseEvery = 0;
    float angle = 0;

protected:
    void FixedUpdate() override {
        const double t = time().fixedTime;
        if (t < settle) return;
        float dir = 1;
        if (reverseEvery > 0 && static_cast<int64_t>((t - settle) / reverseEvery) % 2 == 1) dir = -1;
        angle += dir * degreesPerSecond * time().fixedDeltaTime;
        transform().SetLocalEulerAngles({0, 0, angle});
    }
};

struct Ring {
    float radius = 11;
    float thickness = 0.4f;
    int pieces = 40;
    int gapPieces = 4;  // pieces 0 .. gapPieces-1 are left out
};

// Counts balls that cross the ring outside its gap, the way the prototype did: a crossing of the ring's
// centre line in the maze's frame outside the gap (with a ball's radius of margin) marks the ball; it
// counts as a leak when the ball then settles on the other side (past thickness / 2 + radius), or when
// it leaves the slab between the keepers.
class LeakCounter {
public:
    LeakCounter(const Ring& ring, float ballRadius) : _ring(ring), _ballRadius(ballRadius) {}

    void Track(const std::vector<GameObject*>& balls) {
        _balls = balls;
        _prev.assign(balls.size(), glm::vec2(0));
        _side.assign(balls.size(), 0);
        _bad.assign(balls.size(), false);
        _gone.assign(balls.size(), false);
    }

    void Check(const glm::quat& mazeRotation) {
        const glm::quat toMaze = glm::inverse(mazeRotation);
        const float band = _ring.thickness * 0.5f + _ballRadius;
        ++_stepNo;
        for (size_t i = 0; i < _balls.size(); ++i) {
            if (_gone[i]) continue;
            GameObject& ball = *_balls[i];
            const glm::vec3 world = ball.transform().position();
            if (!ball.activeSelf()) {
                _gone[i] = true;
                continue;
            }
            const glm::vec3 local = toMaze * world;
            const glm::vec2 p(local.x, local.y);
            const float rho = glm::length(p);
            if (_side[i] == 0) {  // first sample
                _side[i] = rho < _ring.radius ? -1 : 1;
                _prev[i] = p;
                continue;
            }
            if (std::abs(local.z) > 2.5f) {
                // Through a keeper, if still within its face; a ball that left the keepers' footprint is
                // out of the maze for good.
                if (std::abs(local.x) < 20 && std::abs(local.y) < 20) {
                    ++leaks;
                    Note("through a keeper", i, local);
                }
                _gone[i] = true;
                continue;
            }
            const float rho0 = glm::length(_prev[i]);
            if ((rho0 < _ring.radius) != (rho < _ring.radius)) _bad[i] = !InGap(Crossing(_prev[i], p));
            const int side = rho < _ring.radius - band ? -1 : rho > _ring.radius + band ? 1 : _side[i];
            if (side != _side[i]) {
                if (_bad[i]) {
                    ++leaks;
                    Note("through the ring", i, local);
                }
                if (side > 0 && !_bad[i]) ++exits;
                _side[i] = side;
                _bad[i] = false;
            }
            _prev[i] = p;
        }
    }

    int leaks = 0;
    int exits = 0;
    std::string log;  // the first leaks: which ball, when, where in the maze's frame

private:
    void Note(const char* how, size_t ball, const glm::vec3& local) {
        if (leaks > 5) return;
        char line[160];
        std::snprintf(line, sizeof line, "ball %zu %s at step %d, maze frame (%.2f, %.2f, %.2f)\n", ball, how,
                      _stepNo, local.x, local.y, local.z);
        log += line;
    }

    // Where the segment p0 -> p1 meets the ring's centre circle.
    glm::vec2 Crossing(glm::vec2 p0, glm::vec2 p1) const {
        const glm::vec2 d = p1 - p0;
        const float a = glm::dot(d, d), b = 2 * glm::dot(p0, d);
        const float c = glm::dot(p0, p0) - _ring.radius * _ring.radius;
        const float disc = b * b - 4 * a * c;
        if (a < 1e-12f || disc < 0) return p1;
        const float s1 = (-b - std::sqrt(disc)) / (2 * a), s2 = (-b + std::sqrt(disc)) / (2 * a);
        return p0 + d * std::clamp(s1 >= 0 && s1 <= 1 ? s1 : s2, 0.0f, 1.0f);
    }

    bool InGap(glm::vec2 p) const {
        const float pieceAngle = 360.0f / static_cast<float>(_ring.pieces);
        float deg = std::atan2(p.y, p.x) * kRad2Deg;
        if (deg < -pieceAngle) deg += 360.0f;
        const float margin = glm::degrees(_ballRadius / _ring.radius);
        return deg > -0.5f * pieceAngle - margin &&
               deg < (static_cast<float>(_ring.gapPieces) - 0.5f) * pieceAngle + margin;
    }

    Ring _ring;
    int _stepNo = 0;
    float _ballRadius;
    std::vector<GameObject*> _balls;
    std::vector<glm::vec2> _prev;
    std::vector<int> _side;
    std::vector<bool> _bad;
    std::vector<bool> _gone;
};

struct LeakCase {
    int balls;
    float reverseEvery;
    float thickness;  // of the ring's walls: the builders make 0.4, 0.8 and 1
};

class LeakTest : public PhysicsTest, public ::testing::WithParamInterface<LeakCase> {};

// Balls packed at the centre of a ring of boxes (radius 11, one gap, keepers in front and behind that
// overlap the walls in depth, as in the game) spun at 500 deg/s for 20 s, continuously or reversing at
// full speed every second: none may go through a wall or a keeper, and most leave by the gap.
TEST_P(LeakTest, NoBallGoesThroughAWall) {
    const LeakCase param = GetParam();
    Ring ring;
    ring.thickness = param.thickness;
    const int d = param.balls <= 206 ? 17 : 18;
    const float ballSize = 11.0f / static_cast<float>(d);
    GameObject* maze = nullptr;
    std::vector<GameObject*> balls;
    Load([&](Scene& s) {
        maze = &s.CreateObject("maze");
        maze->AddComponent<KinematicCompound>();
        auto& spinner = maze->AddComponent<Spinner>();
        spinner.reverseEvery = param.reverseEvery;
        GameObject& parts = s.CreateObject("parts", &maze->transform());
        const float width =
            (ring.thickness * 0.5f + ring.radius) * 2 * std::tan(glm::pi<float>() / ring.pieces);
        for (int j = ring.gapPieces; j < ring.pieces; ++j) {
            const float deg = 360.0f * static_cast<float>(j) / static_cast<float>(ring.pieces);
            const glm::vec3 at(ring.radius * std::cos(glm::radians(deg)),
                               ring.radius * std::sin(glm::radians(deg)), 0);
            // Each piece names its thickness, as the maze's pieces do.
            MakeBox(s, at, {width, ring.thickness, 5}, &parts.transform(), deg + 90)
                .GetComponent<BoxCollider>()
                ->thicknessAxis = 1;
        }
        for (float z : {-3.0f, 3.0f}) MakeBox(s, {0, 0, z}, {40, 40, 2}, &maze->transform());
        RandomGenerator random(7);
        for (int i = 0; i < param.balls; ++i) {
            const int q = i / d, r = i % d;
            const float spacing = 4.0f / static_cast<float>(d);
            const glm::vec3 at(static_cast<float>(q - d / 2) * spacing,
                               static_cast<float>(r - d / 2) * spacing, random.Range(-1.0f, 1.0f));
            balls.push_back(&MakeBall(s, at, ballSize, &maze->transform()));
            balls.back()->AddComponent<SpringJoint>();
        }
    });
    for (size_t k = 0; k < balls.size(); ++k) {
        const size_t other = k + 1 < balls.size() ? k + 1 : k - 1;
        balls[k]->GetComponent<SpringJoint>()->SetConnectedBody(balls[other]->GetComponent<RigidBody>());
    }
    LeakCounter counter(ring, ballSize * 0.5f);
    counter.Track(balls);
    const int steps = static_cast<int>(21.0f / kStep);
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        counter.Check(maze->transform().rotation());
        for (GameObject* b : balls)  // balls that fell out leave, as in the game
            if (b->activeSelf() && b->transform().position().y < -30) b->SetActive(false);
    }
    RecordProperty("guardFixes", static_cast<int>(world().totalGuardFixes()));
    RecordProperty("exits", counter.exits);
    EXPECT_EQ(counter.leaks, 0) << counter.log << "exits " << counter.exits << ", guard fixes "
                                << world().totalGuardFixes();
    // And the crowd drains: balls stopped at each other as well as at the walls stall it.
    EXPECT_GE(counter.exits, param.balls * 8 / 10);
}

INSTANTIATE_TEST_SUITE_P(Spin, LeakTest,
                         ::testing::Values(LeakCase{100, 0, 0.4f}, LeakCase{100, 1, 0.4f}, LeakCase{500, 0, 0.4f},
                                           LeakCase{500, 1, 0.4f}, LeakCase{500, 1, 0.8f}, LeakCase{500, 0, 1.0f},
                                           LeakCase{500, 1, 1.0f}),
                         [](const auto& info) {
                             return std::to_string(info.param.balls) +
                                    (info.param.reverseEvery > 0 ? "BallsReversing" : "BallsSpinning") +
                                    std::to_string(static_cast<int>(info.param.thickness * 10)) + "Tenths";
                         });

}  // namespace
}  // namespace engine
