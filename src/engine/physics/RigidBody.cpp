/*
 * Joins a ball to the scene's PhysicsWorld and gives game code its velocity, spin and place. With
 * a world, velocity and spin go through it, converted between world terms and the ball's frame;
 * without one they go straight to the Bullet body. Comparing the transform's version with _version
 * tells a placement by game code from one the simulation wrote.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::ToBt;
using physics::ToGlm;

// Bullet's body keeps a bare pointer to the shape, so _shape is declared before _body and is
// destroyed after it.
RigidBody::RigidBody() : _shape(std::make_unique<btSphereShape>(_radius)) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, _shape.get());
    _body = std::make_unique<btRigidBody>(info);
    _body->setActivationState(DISABLE_DEACTIVATION);
    _body->setUserPointer(this);
}

RigidBody::~RigidBody() = default;

glm::vec3 RigidBody::velocity() const {
    return ToGlm(_world ? _world->WorldVelocity(*this) : _body->getLinearVelocity());
}
void RigidBody::SetVelocity(const glm::vec3& v) {
    if (_world)
        _world->SetWorldVelocity(*this, ToBt(v));
    else
        _body->setLinearVelocity(ToBt(v));
}
glm::vec3 RigidBody::angularVelocity() const {
    return ToGlm(_world ? _world->WorldSpin(*this) : _body->getAngularVelocity());
}
void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (_world)
        _world->SetWorldSpin(*this, ToBt(w));
    else
        _body->setAngularVelocity(ToBt(w));
}

glm::vec3 RigidBody::position() const {
    // A placement written by game code since the last step is where the ball will be simulated from.
    const bool written = transform().version() != _version;
    return _inWorld && !written ? ToGlm(_world->WorldPose(*this).getOrigin()) : transform().position();
}

void RigidBody::PullPose() {
    if (!_inWorld || transform().version() != _version) return;
    Transform& t = transform();
    const btTransform pose = _world->WorldPose(*this);
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    // Taken after both writes, so that they don't pass for a placement by game code.
    _version = t.version();
}

// Zeroes the body directly: its velocities are relative to its frame, so nothing is converted from
// world terms.
void RigidBody::Stop() {
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::OnEnable() {
    scene().System<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

}  // namespace engine
