#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/KinematicCompound.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TurningFrame.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using spinfall::testing::SceneFixture;

constexpr float kStep = 0.02f;

// Turns its object every physics step to the pose a function of time gives: degrees about x (a
// tilt) and about z (the spin), as the game's mazes turn; t counts from its first step.
class Turner : public Component {
public:
    std::function<glm::vec2(double)> degrees;  // (x, z) at time t

protected:
    void FixedUpdate() override {
        if (_start < 0) _start = time().fixedTime;
        const glm::vec2 d = degrees(time().fixedTime - _start);
        transform().SetLocalEulerAngles({d.x, 0, d.y});
    }

private:
    double _start = -1;
};

GameObject& MakeBall(Scene& s, const glm::vec3& at, Transform* parent) {
    GameObject& ball = s.CreateObject("ball", parent);
    ball.transform().SetPosition(at);
    ball.transform().SetLocalScale(glm::vec3(0.6f));
    ball.AddComponent<RigidBody>();
    return ball;
}

class TurningFrameTest : public SceneFixture {
protected:
    void Steps(int n) { StepFrames(n, kStep); }
};

// A body's state goes to the frame's terms and back unchanged: place, velocity and spin, for a frame
// that turns about a tilted axis and moves.
TEST(FrameMotionTest, WorldAndFrameTermsRoundTrip) {
    const btTransform from(btQuaternion(btVector3(0.3f, 0.2f, 1).normalized(), 0.7f), btVector3(1, -36, 2));
    const btTransform to(btQuaternion(btVector3(0.3f, 0.2f, 1).normalized(), 0.9f), btVector3(1.2f, -36, 2));
    const physics::FrameMotion motion(from, to, kStep);
    const btVector3 q(7, -3, 1.5f), v(12, -40, 3), s(2, -5, 30);
    const btVector3 u = motion.WorldVelocity(q, v);
    EXPECT_LT((motion.StateVelocity(q, u) - v).length(), 1e-3f);
    EXPECT_LT((motion.FrameSpin(motion.WorldSpin(s)) - s).length(), 1e-4f);
    EXPECT_LT((to.invXform(to(q)) - q).length(), 1e-4f);
    // The frame's own spin: 0.2 rad in 0.02 s about the axis.
    EXPECT_NEAR(motion.spin().length(), 10.0f, 1e-3f);
    // A still frame gives everything back bit for bit.
    const physics::FrameMotion still = physics::FrameMotion::Still(btTransform::getIdentity(), kStep);
    EXPECT_EQ(still.WorldVelocity(q, v), v);
    EXPECT_EQ(still.FrameVelocity(q, v), v);
    EXPECT_EQ(still.FrameSpin(still.WorldSpin(s)), s);
}

// A ball flying free in a turning maze's frame flies as one in the world does, through any turn the
// maze makes: both start at the same place with the same velocity and spin, and stay together. A
// pair of balls on a spring does the same. Bodies of different frames never meet, so each pair flies
// through the other.
TEST_F(TurningFrameTest, FreeFlightInATurningFrameFollowsTheWorld) {
    struct Case {
        const char* name;
        std::function<glm::vec2(double)> degrees;
    };
    const Case cases[] = {
        {"steady spin", [](double t) { return glm::vec2(0, 500 * t); }},
        {"spin starting", [](double t) { return glm::vec2(0, t < 0.1 ? 0 : 500 * (t - 0.1)); }},
        {"reversal", [](double t) { return glm::vec2(0, t < 0.2 ? 500 * t : 200 - 500 * t); }},
        {"tilt and spin", [](double t) { return glm::vec2(180 * t, -300 * t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject *maze = nullptr, *inFrame[2] = {}, *inWorld[2] = {};
        Load([&](Scene& s) {
            maze = &s.CreateObject("maze");
            maze->transform().SetLocalPosition({0, -36, 0});
            maze->AddComponent<KinematicCompound>();
            maze->AddComponent<Turner>().degrees = c.degrees;
            const glm::vec3 at[2] = {{6, -34, 0.5f}, {7, -35, -0.5f}};
            for (int i = 0; i < 2; ++i) {
                inFrame[i] = &MakeBall(s, at[i], &maze->transform());
                inWorld[i] = &MakeBall(s, at[i], nullptr);
            }
            for (GameObject** pair : {inFrame, inWorld}) {
                pair[0]->AddComponent<SpringJoint>().SetConnectedBody(pair[1]->GetComponent<RigidBody>());
                pair[0]->GetComponent<SpringJoint>()->stiffness = 40.0f;
                pair[0]->GetComponent<SpringJoint>()->SetRestLength(1.3f);  // never so close that they touch
            }
        });
        // Once the maze has begun to turn, both pairs are placed and set going alike.
        Steps(1);
        for (GameObject** pair : {inFrame, inWorld}) {
            for (int k = 0; k < 2; ++k) {
                pair[k]->transform().SetPosition(inWorld[k]->transform().position());
                pair[k]->GetComponent<RigidBody>()->SetVelocity(k == 0 ? glm::vec3(3, 9, 0.5f) : glm::vec3(0));
                pair[k]->GetComponent<RigidBody>()->SetAngularVelocity(k == 0 ? glm::vec3(0, 4, 20) : glm::vec3(0));
            }
        }
        float worst = 0;
        for (int i = 0; i < 20; ++i) {  // 0.4 s
            Steps(1);
            for (int k = 0; k < 2; ++k)
                worst = std::max(worst, glm::length(inFrame[k]->transform().position() -
                                                    inWorld[k]->transform().position()));
        }
        EXPECT_LT(worst, 2e-3f);
        auto* a = inFrame[0]->GetComponent<RigidBody>();
        auto* b = inWorld[0]->GetComponent<RigidBody>();
        EXPECT_LT(glm::length(a->velocity() - b->velocity()), 2e-2f);
        EXPECT_LT(glm::length(a->angularVelocity() - b->angularVelocity()), 1e-3f);
        // The spring did pull: flying free the pair would be 4.8 apart.
        EXPECT_LT(glm::distance(inWorld[0]->transform().position(), inWorld[1]->transform().position()), 3.0f);
    }
}

// A ball shut in a small room of 0.4-thick walls near a maze's rim stays inside while the maze spins
// at 500 deg/s and reverses at full speed, with no wall guard: the walls stand still in the frame and
// the ball's fast moves are swept against them.
TEST_F(TurningFrameTest, BallStaysInItsRoomThroughFullSpeedReversals) {
    GameObject *maze = nullptr, *ball = nullptr;
    const glm::vec2 room(12, 0);  // the room's centre; walls 2 apart, inside to inside
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.wallGuard = false;
        settings.gravityScale = 8;
        s.System<PhysicsWorld>().SetSettings(settings);
        maze = &s.CreateObject("maze");
        maze->AddComponent<KinematicCompound>();
        maze->AddComponent<Turner>().degrees = [](double t) {
            // +500 deg/s, then back and forth every quarter second
            if (t < 0.5) return glm::vec2(0, 500 * t);
            const double phase = std::fmod(t - 0.5, 0.5);
            return glm::vec2(0, 250 + (phase < 0.25 ? -500 * phase : -125 + 500 * (phase - 0.25)));
        };
        auto box = [&](glm::vec3 at, glm::vec3 size) {
            GameObject& b = s.CreateObject("wall", &maze->transform());
            b.transform().SetLocalPosition(at);
            b.transform().SetLocalScale(size);
            b.AddComponent<BoxCollider>();
        };
        box({room.x - 1.2f, room.y, 0}, {0.4f, 2.8f, 5});
        box({room.x + 1.2f, room.y, 0}, {0.4f, 2.8f, 5});
        box({room.x, room.y - 1.2f, 0}, {2.8f, 0.4f, 5});
        box({room.x, room.y + 1.2f, 0}, {2.8f, 0.4f, 5});
        for (float z : {-3.0f, 3.0f}) box({0, 0, z}, {40, 40, 2});
        ball = &MakeBall(s, {room.x, room.y, 0}, &maze->transform());
    });
    float farthest = 0;
    for (int i = 0; i < 150; ++i) {  // 3 s
        Steps(1);
        const glm::vec3 local = ball->transform().localPosition();
        farthest = std::max({farthest, std::abs(local.x - room.x), std::abs(local.y - room.y)});
        ASSERT_LT(farthest, 1.0f) << "out of the room at step " << i;
        ASSERT_LT(std::abs(local.z), 2.0f) << "through a keeper at step " << i;
    }
    EXPECT_GT(farthest, 0.5f);  // it was thrown about in the room
}

// A ball keeps its world place, velocity and spin when it moves between frames (taken out of a
// turning maze, as a ball that leaves one is), and what is set in world terms reads back.
TEST_F(TurningFrameTest, MovingBetweenFramesKeepsTheWorldMotion) {
    GameObject *maze = nullptr, *ball = nullptr, *outside = nullptr;
    Load([&](Scene& s) {
        PhysicsSettings settings;
        settings.gravity = 0;
        s.System<PhysicsWorld>().SetSettings(settings);
        outside = &s.CreateObject("outside");
        maze = &s.CreateObject("maze");
        maze->AddComponent<KinematicCompound>();
        maze->AddComponent<Turner>().degrees = [](double t) { return glm::vec2(0, 400 * t); };
        ball = &MakeBall(s, {5, 1, 0}, &maze->transform());
    });
    Steps(3);
    auto* body = ball->GetComponent<RigidBody>();
    body->SetVelocity({2, -3, 0});
    body->SetAngularVelocity({0, 0, 7});
    EXPECT_LT(glm::length(body->velocity() - glm::vec3(2, -3, 0)), 1e-4f);
    EXPECT_LT(glm::length(body->angularVelocity() - glm::vec3(0, 0, 7)), 1e-4f);
    Steps(1);
    const glm::vec3 before = ball->transform().position();
    ball->transform().SetParent(&outside->transform(), true);
    Steps(1);
    EXPECT_LT(glm::length(ball->transform().position() - (before + glm::vec3(2, -3, 0) * kStep)), 1e-3f);
    EXPECT_LT(glm::length(body->velocity() - glm::vec3(2, -3, 0)), 1e-3f);
    const float damped = 7.0f * std::pow(0.9f, 2 * kStep);  // two steps of the spin's damping
    EXPECT_LT(glm::length(body->angularVelocity() - glm::vec3(0, 0, damped)), 1e-3f);
    EXPECT_EQ(scene().System<PhysicsWorld>().lastStep().frameChanges, 1);
    // And back in: it goes on from where it was, now turning with nothing but its own motion.
    ball->transform().SetParent(&maze->transform(), true);
    const glm::vec3 at = ball->transform().position();
    Steps(1);
    EXPECT_LT(glm::length(ball->transform().position() - (at + glm::vec3(2, -3, 0) * kStep)), 1e-3f);
}

}  // namespace
}  // namespace engine
