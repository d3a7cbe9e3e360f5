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
#include "engine/physics/TurningFrame.h"
#include "engine/physics/WallGuard.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;

// A turning frame for physics: every BoxCollider below this object (a maze's wall pieces and
// keepers), and every RigidBody below it, are simulated in this object's own frame, where the walls
// are static bodies that never move. The frame follows this object's world pose, which game code sets
// in FixedUpdate: over a physics step it moves from the pose of the previous step to the new one, and
// the balls in it are stepped exactly as the world's motion would move them (see
// physics::FrameMotion), so a wall can never sweep over a ball however fast the maze turns or
// reverses. Balls elsewhere (not below it) never meet its walls.
//
// Boxes that are shown, hidden, switched or placed are collected and the shape is rebuilt once before
// the next step. A compound with no box keeps its frame for the balls below it.
//
// Inside, the boxes are grouped by place into a few static parts (cells of PhysicsSettings::compoundCell
// units in the compound's frame): Bullet's compound test walks every child of a compound for every
// ball touching it, so one shape of 400 boxes cost a fifth of a step; small parts leave that to the
// broadphase.
class KinematicCompound : public Component {
public:
    KinematicCompound();
    ~KinematicCompound() override;

    std::optional<float> friction;
    std::optional<float> restitution;

    // Boxes in the shape as of the last physics step, and the parts they were grouped into.
    size_t childCount() const { return _guardBoxes.size(); }
    size_t partCount() const { return _parts.size(); }
    // The frame's velocities during the last step: rad/s about the world axes, units/s.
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
    int _slot = 1;         // its collision groups (see PhysicsWorld's BallGroup and WallGroup)
    // Bullet's coordinates of the frame are the compound's own plus this offset (its first world
    // place), so the frames of mazes placed apart stay apart in Bullet's broadphase too.
    btVector3 _anchor{0, 0, 0};
    btTransform _from;     // world pose at the start of the step being simulated
    btTransform _to;       // at its end
    btTransform _subPose;  // at the start of the sub-step being simulated
    physics::FrameMotion _last;  // the frame's motion over the last sub-step simulated
    physics::FrameMotion _next;  // over the one being simulated
    btVector3 _angular{0, 0, 0};
    btVector3 _linear{0, 0, 0};
    bool _anchored = false;
    bool _dirty = true;   // the set or placement of child boxes changed
    bool _hasPose = false;
    bool _teleported = false;
    bool _inWorld = false;
};

}  // namespace engine
