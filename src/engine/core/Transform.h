#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Placement of a game object relative to its parent: position, rotation and scale, composed as
// translate * rotate * scale. World values are computed on demand by walking up the parents, so they
// are always current. Every write of this transform's own values bumps `version()`; the physics uses
// it to tell a placement written by game code from one it wrote itself.
class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }

    // Moves this transform under newParent (nullptr: the scene root). With worldPositionStays the world
    // placement is kept and the local values change; otherwise the local values are kept.
    // Re-parenting under one's own descendant is a programming error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);  // z first, then x, then y
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // World scale as the product of the local scales (exact while no parent is both rotated and
    // non-uniformly scaled, which the game never does).
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;

    uint64_t version() const { return _version; }

private:
    bool IsAncestorOf(const Transform* t) const;

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    uint64_t _version = 0;
};

}  // namespace engine
