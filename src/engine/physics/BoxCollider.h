#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btBoxShape;
class btCollisionObject;

namespace engine {

class KinematicCompound;
class PhysicsWorld;

// A box collision shape with half extents = its transform's world scale / 2 (so a unit box model
// scaled to a wall's size collides as that wall).
//
// If an ancestor (or the object itself) has a KinematicCompound, the box is a child shape of that
// compound's body, placed relative to the compound's object; otherwise it is a standalone static body
// at the transform's world placement. Either way it follows later writes of its (or an ancestor's
// below the compound) placement and scale: they are picked up before the next physics step, so
// showing and placing hundreds of pieces in one frame costs one rebuild of the compound.
//
// It collides while its object is shown and it is enabled. SetEnabled switches collisions without
// hiding the object.
class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;

    // For a standalone box; a compound's children use the compound's values.
    std::optional<float> friction;
    std::optional<float> restitution;
    // The box axis (0 x, 1 y, 2 z) that is the wall's thickness, the one a ball must never cross
    // (the wall guard watches it). Unset: the box's thinnest side. A short piece of a ring can be
    // thicker than long, so a maze's pieces name it.
    std::optional<int> thicknessAxis;

    void SetEnabled(bool enabled);
    bool enabled() const { return _enabled; }

    // The compound this box belonged to after the last physics step (nullptr: standalone or none).
    KinematicCompound* compound() const { return _compound; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    std::unique_ptr<btBoxShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // standalone body, made on first need
    PhysicsWorld* _world = nullptr;              // set while shown
    KinematicCompound* _compound = nullptr;
    size_t _index = 0;        // position in the world's list of boxes
    uint64_t _joined = 0;     // when it first joined the world (1, 2, ...), the order Restart keeps
    uint64_t _chainHash = 0;  // placement versions from this object up to the compound (or the root)
    glm::vec3 _halfExtents{0.5f};
    glm::vec3 _localPosition{0.0f};  // relative to the compound's object
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _enabled = true;
    bool _attached = false;  // part of its compound's shape, or standalone body in the world
};

}  // namespace engine
