/*
 * Ties a pooled ball to its physics body, spring and renderer. Awake looks the components up once,
 * and the other methods work through those pointers. ForceRemove sets a mark that CanRemove reads
 * and Init clears.
 */
#include "maze/Ball.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/MeshRenderer.h"

namespace spinfall {

void Ball::Awake() {
    _body = gameObject().GetComponent<engine::RigidBody>();
    _spring = gameObject().GetComponent<engine::SpringJoint>();
    _renderer = gameObject().GetComponent<engine::MeshRenderer>();
}

void Ball::Init() {
    // Still and upright, as if new: the turn a ball was left in would round its contacts differently.
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (_body) _body->Stop();
    // A reused ball that kept this mark would be removable again at once.
    _forceRemove = false;
}

void Ball::SetColor(const engine::Color& color) {
    if (_renderer) _renderer->color = color;
}

void Ball::ForceRemove() {
    gameObject().SetActive(false);
    _forceRemove = true;
}

glm::vec3 Ball::SimulatedPosition() const {
    return _body ? _body->position() : transform().position();
}

void Ball::ReleaseTo(engine::Transform& parent) {
    // Runs before reparenting, so the move starts from the body's pose, not an older transform.
    if (_body) _body->PullPose();
    transform().SetParent(&parent, true);
}

bool Ball::CanRemove() {
    return transform().position().y < kRemoveBelowHeight || _forceRemove;
}

}  // namespace spinfall
