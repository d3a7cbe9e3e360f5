#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/WallGuard.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;

// One kinematic body made of every BoxCollider below this object (a maze's wall pieces). It follows
// this object's world pose, which game code sets in FixedUpdate: over the sub-steps of a physics step
// the body moves from the pose of the previous step to the new one (interpolated before every
// sub-step), with its linear and angular velocity set so contacts see the walls' speed.
//
// Boxes that are shown, hidden, switched or placed are collected and the shape is rebuilt once before
// the next step. A compound with no box is out of the simulation.
//
// Inside, the boxes are grouped by place into a few kinematic parts that move as one (cells of
// PhysicsSettings::compoundCell units in the compound's frame): Bullet's compound test walks every
// child of a compound for every ball touching it, so one shape of 400 boxes cost a fifth of a step;
// small parts leave that to the broadphase.
class KinematicCompound : public Component {
public:
    KinematicCompound();
    ~KinematicCompound() override;

    std::optional<float> friction;
    std::optional<float> restitution;

    // Boxes in the shape as of the last physics step, and the parts they were grouped into.
    size_t childCount() const { return _guardBoxes.size(); }
    size_t partCount() const { return _parts.size(); }
    // The body's velocities during the last step: rad/s about the world axes, units/s.
    glm::vec3 angularVelocity() const;
    glm::vec3 linearVelocity() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    using GuardBox = physics::GuardBox;

    // The guard's look-up of boxes by place: a grid of square cells over the compound's x-y bounds,
    // each listing the boxes whose bounds meet it (cellStart[c] .. cellStart[c + 1] in cellBoxes).
    // Boxes that cover many cells (keeper plates) are kept apart in wide and tested every time.
    struct GuardGrid {
        float cell = 1.0f;  // units
        float x0 = 0, y0 = 0;
        int nx = 0, ny = 0;
        std::vector<int> cellStart;
        std::vector<int> cellBoxes;
        std::vector<int> wide;
    };

    struct Part {
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        Part();
        Part(Part&&) noexcept;
        ~Part();
    };

    std::vector<Part> _parts;
    std::vector<GuardBox> _guardBoxes;
    GuardGrid _guardGrid;
    btVector3 _boundsMin{0, 0, 0};
    btVector3 _boundsMax{0, 0, 0};
    PhysicsWorld* _world = nullptr;  // set while shown
    size_t _index = 0;
    uint64_t _joined = 0;  // when it first joined the world (1, 2, ...), the order Restart keeps
    btTransform _from;  // pose at the start of the step being simulated
    btTransform _to;    // pose at its end
    btTransform _subFrom;  // pose at the start of the sub-step being simulated
    btTransform _subTo;    // pose during it
    btVector3 _angular{0, 0, 0};
    btVector3 _linear{0, 0, 0};
    btVector3 _previousAngular{0, 0, 0};
    // For the sub-step count: walls standing in the compound's x-y plane sweep toward a ball when the
    // compound turns about its z; plates lying in that plane (keepers, thin across z) only slide over
    // themselves then, and sweep only under a tilt or a move.
    float _reach = 0;         // farthest box point from the origin, every box
    float _thinnest = 0;      // smallest box thickness, every box
    float _wallReach = 0;     // the same over the walls standing in the plane
    float _wallThinnest = 0;  //
    bool _dirty = true;   // the set or placement of child boxes changed
    bool _hasPose = false;
    bool _teleported = false;
    bool _inWorld = false;
};

}  // namespace engine
