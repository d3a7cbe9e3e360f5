#pragma once

#include "engine/math/Math.h"
#include "pool/IPoolable.h"

namespace engine {
class MeshRenderer;
class Transform;
class RigidBody;
class SpringJoint;
}  // namespace engine

namespace spinfall {

// A ball: a dynamic sphere with a spring to a neighbour and its own colour. It goes back to the ball
// pool once it has fallen far below every maze, or at once after ForceRemove.
class Ball : public IPoolable {
public:
    static constexpr float kRemoveBelowHeight = -1000.0f;

    // Ready for a new maze: no velocity, not marked for removal.
    void Init();
    void SetColor(const engine::Color& color);
    // Hides the ball now; the pool takes it back at its next scan.
    void ForceRemove();
    bool CanRemove() override;

    // World position as the physics has it (see RigidBody::position).
    glm::vec3 SimulatedPosition() const;
    // Makes the ball a child of parent where the physics has it, so it never jumps on the way.
    void ReleaseTo(engine::Transform& parent);

    engine::RigidBody* body() const { return _body; }
    engine::SpringJoint* spring() const { return _spring; }

protected:
    void Awake() override;

private:
    bool _forceRemove = false;
    engine::RigidBody* _body = nullptr;
    engine::SpringJoint* _spring = nullptr;
    engine::MeshRenderer* _renderer = nullptr;
};

}  // namespace spinfall
