/*
 * Computes placements in a tree of transforms and keeps both ends of every parent link in step.
 * Only local values are stored: world reads recurse up to the root, while world writes are
 * converted into the parent's space and end in the local setters, which bump the version. A
 * parent's move therefore shows in a child's world values without changing the child's own
 * version.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    assert(newParent != this && !IsAncestorOf(newParent) && "a transform cannot be its own ancestor");
    if (newParent == _parent) return;
    // Read before the link changes, because these values are computed through _parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(worldScale / parentScale);
    }
    // Bumped even when the local values stay, since the new parent alone can change the world
    // placement.
    ++_version;
    _gameObject->OnParentChanged();
}

bool Transform::IsAncestorOf(const Transform* t) const {
    // Starts at t itself, so a transform counts as its own ancestor; a null t gives false, which
    // lets SetParent(nullptr) pass its assert.
    for (; t; t = t->_parent)
        if (t == this) return true;
    return false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    ++_version;
}

void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = q;
    ++_version;
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Euler(degrees));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    ++_version;
}

glm::vec3 Transform::position() const {
    return _parent ? glm::vec3(_parent->localToWorld() * glm::vec4(_localPosition, 1.0f)) : _localPosition;
}

glm::quat Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

glm::vec3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local 2.
    SetLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->localToWorld()) * glm::vec4(world, 1.0f))
                             : world);
}

void Transform::SetRotation(const glm::quat& world) {
    // Normalising keeps rounding errors from building up in the stored rotation.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->rotation()) * world) : world);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::localToWorld() const {
    return _parent ? _parent->localToWorld() * localMatrix() : localMatrix();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

}  // namespace engine
