#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

// A spring from this object's RigidBody to a connected one: every sub-step both get the force
//   f = stiffness * (length - restLength) + damping * (relative velocity along the line)
// along the line between their centres. It does nothing while either body is out of the simulation
// (its object hidden) or no body is connected.
class SpringJoint : public Component {
public:
    SpringJoint();
    ~SpringJoint() override;

    std::optional<float> stiffness;  // N/m, PhysicsSettings::springStiffness if unset
    std::optional<float> damping;    // N s/m, PhysicsSettings::springDamping if unset
    // With autoRestLength, SetConnectedBody takes the rest length from the distance between the two
    // objects at that moment (or, if either is hidden then, at the first step with both simulated).
    bool autoRestLength = true;

    void SetConnectedBody(RigidBody* body);
    RigidBody* connectedBody() const { return _connected; }

    float restLength() const { return _restLength; }
    void SetRestLength(float length);  // units; also clears a pending automatic rest length

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    RigidBody* _connected = nullptr;
    RigidBody* _own = nullptr;       // this object's body, found when first shown
    PhysicsWorld* _world = nullptr;  // set while shown
    size_t _index = 0;
    uint64_t _joined = 0;  // when it first joined the world (1, 2, ...), the order Restart keeps
    float _restLength = 0;
    bool _restPending = false;
};

}  // namespace engine
