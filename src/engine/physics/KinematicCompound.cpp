/*
 * Enters the compound into the scene's physics world and takes it out again, and hands out its
 * Bullet velocities as GLM vectors.
 */
#include "engine/physics/KinematicCompound.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

KinematicCompound::Part::Part() = default;
KinematicCompound::Part::Part(Part&&) noexcept = default;
KinematicCompound::Part::~Part() = default;

KinematicCompound::KinematicCompound() {
    // Bullet's default transform constructor leaves the values unset, so both start as identity.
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
    // Does nothing for a compound that is in no world.
    if (_world) _world->RemoveCompound(*this);
}

}  // namespace engine
