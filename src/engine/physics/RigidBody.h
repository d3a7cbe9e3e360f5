#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btSphereShape;

namespace engine {

class PhysicsWorld;

// A dynamic sphere of the scene's physics world (a ball). Its radius is half the x of its transform's
// world scale; mass, friction, restitution and damping come from PhysicsSettings unless set here
// before the object is shown.
//
// The body exists while its object is shown: OnEnable puts it into the world at the transform's world
// placement, OnDisable takes it out (a hidden object leaves the simulation and keeps no velocity).
// Showing a pooled object again at a new place works: the body enters where the transform is.
//
// Placement: the body moves in world space and its parent only places it. After every physics step
// the world writes the body's pose into the transform. A placement that game code writes (any
// transform write since the last step, see Transform::version) is moved to the body before the next
// step, keeping the body's velocity. Moving an ancestor does not move the body, so between a parent's
// move and the next step the transform reads parent * old local values: keep containers of balls still
// while they simulate, or re-parent with SetParent(p, true) only right after a step.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    std::optional<float> mass;            // kg
    std::optional<float> friction;        //
    std::optional<float> restitution;     //
    std::optional<float> linearDamping;   // fraction of velocity lost per second
    std::optional<float> angularDamping;  // fraction of spin lost per second

    glm::vec3 velocity() const;  // units/s
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(const glm::vec3& w);
    // Zero velocity and spin.
    void Stop();

    // Where the simulation has the ball now, in world space: after a physics step this is the pose the
    // transform was given; between an ancestor's move and the next step it is still the true place,
    // while the transform reads parent * old local values. A placement that game code wrote since the
    // last step wins: the ball will be simulated from there.
    glm::vec3 position() const;
    // Writes the simulated pose into the transform, through whatever the parent is now, so that a
    // re-parenting that keeps the world placement keeps the simulated one. A placement written by game
    // code since the last step is kept.
    void PullPose();

    // Whether the body is in the simulation (its object is shown).
    bool inWorld() const { return _inWorld; }
    // Radius of the sphere as of the last placement taken from the transform.
    float radius() const { return _radius; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class SpringJoint;

    std::unique_ptr<btSphereShape> _shape;
    std::unique_ptr<btRigidBody> _body;
    PhysicsWorld* _world = nullptr;  // set while in the world
    size_t _index = 0;               // position in the world's list of bodies
    uint64_t _joined = 0;            // when it first joined the world (1, 2, ...), the order Restart keeps
    uint64_t _version = 0;           // transform version after the world's last write or read
    float _radius = 0.5f;
    bool _inWorld = false;
    bool _entering = false;  // shown, and enters Bullet's world at the next step
};

}  // namespace engine
