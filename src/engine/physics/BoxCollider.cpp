/*
 * Joins the box to the scene's physics world while the component is enabled, and reports collision
 * switches to it.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

BoxCollider::BoxCollider() : _shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))) {}

BoxCollider::~BoxCollider() = default;

void BoxCollider::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Outside a world, only the flag changes.
    if (_world) _world->BoxSwitched(*this);
}

void BoxCollider::OnEnable() {
    scene().System<PhysicsWorld>().AddBox(*this);
}

void BoxCollider::OnDisable() {
    if (_world) _world->RemoveBox(*this);
}

}  // namespace engine
