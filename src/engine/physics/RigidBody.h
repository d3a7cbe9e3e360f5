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

class KinematicCompound;
class PhysicsWorld;
class Transform;

// A dynamic sphere of the scene's physics world (a ball). Its radius is half the x of its transform's
// world scale; mass, friction, restitution and damping come from PhysicsSettings unless set here
// before the object is shown.
//
// The body exists while its object is shown: OnEnable puts it into the world at the transform's world
// placement, OnDisable takes it out (a hidden object leaves the simulation and keeps no velocity).
// Showing a pooled object again at a new place works: the body enters where the transform is.
//
// Frame: a ball below a KinematicCompound is simulated in that compound's turning frame and meets its
// walls and the other balls there; any other ball is simulated in the world and meets standalone
// boxes and the other balls there. Re-parented, a ball moves to its new frame at the next step with
// its world pose, velocity and spin.
//
// Placement: after every physics step the world writes the body's world pose into the transform. A
// placement that game code writes (any transform write since the last step, see Transform::version) is
// moved to the body before the next step, keeping the body's velocity in its frame; a ball below a
// compound is placed where it stands relative to the compound. Between the move of an ancestor and
// the next step the transform reads parent * old local values: position() is the simulated place.
//
// Velocities read and written here are in world terms. Stop() leaves the ball at rest in its frame:
// in a turning maze it turns with the walls.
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
    // At rest in its frame: no velocity or spin relative to it.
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
    float _keepVelocity = 1.0f;  // 1 - linear damping: the part of its velocity a second keeps
    float _keepSpin = 1.0f;      // and of its spin
    KinematicCompound* _frame = nullptr;  // the turning frame it is simulated in; none: the world's
    const Transform* _frameParent = nullptr;  // the parent its frame was found for
    uint64_t _frameEpoch = 0;                       // and the world's frame epoch then
    bool _inWorld = false;
    bool _entering = false;  // shown, and enters Bullet's world at the next step
    int _age = 0;            // steps since shown
};

}  // namespace engine
