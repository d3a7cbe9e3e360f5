#include "engine/physics/KinematicCompound.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

KinematicCompound::KinematicCompound() : _shape(std::make_unique<btCompoundShape>(true, 0)) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, _shape.get());
    _body = std::make_unique<btRigidBody>(info);
    _body->setCollisionFlags(_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    _body->setActivationState(DISABLE_DEACTIVATION);
    _body->setUserPointer(this);
    _from.setIdentity();
    _to.setIdentity();
}

KinematicCompound::~KinematicCompound() = default;

glm::vec3 KinematicCompound::angularVelocity() const {
    return physics::ToGlm(_angular);
}
glm::vec3 KinematicCompound::linearVelocity() const {
    return physics::ToGlm(_linear);
}

void KinematicCompound::OnEnable() {
    scene().System<PhysicsWorld>().AddCompound(*this);
}

void KinematicCompound::OnDisable() {
    if (_world) _world->RemoveCompound(*this);
}

}  // namespace engine
