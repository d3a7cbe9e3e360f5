#include "engine/physics/SpringJoint.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

SpringJoint::SpringJoint() = default;
SpringJoint::~SpringJoint() = default;

void SpringJoint::SetConnectedBody(RigidBody* body) {
    _connected = body;
    if (!autoRestLength || !body) return;
    // The distance now, from the placements game code has just written; measured at the next step
    // instead while either object is hidden.
    if (gameObject().activeInHierarchy() && body->gameObject().activeInHierarchy()) {
        _restLength = glm::distance(transform().position(), body->transform().position());
        _restPending = false;
    } else {
        _restPending = true;
    }
}

void SpringJoint::SetRestLength(float length) {
    _restLength = length;
    _restPending = false;
}

void SpringJoint::OnEnable() {
    if (!_own) _own = gameObject().GetComponent<RigidBody>();
    scene().System<PhysicsWorld>().AddSpring(*this);
}

void SpringJoint::OnDisable() {
    if (_world) _world->RemoveSpring(*this);
}

}  // namespace engine
