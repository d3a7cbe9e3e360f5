#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::physics {

// The motion of a frame in which bodies are simulated, over one sub-step of length h: `from` and `to`
// map the frame's coordinates (Bullet's, for the bodies in it) to world space at the sub-step's start
// and end. A maze's walls stand still in its frame, so Bullet sees static walls however fast the maze
// turns; the balls in it move as they would in the world because every sub-step their velocity is
// set to the one that lands them where the world's motion would. The frame is stepped exactly: the
// centrifugal and Coriolis forces, added as forces, are far off at one sub-step.
//
// The world is the still frame at the identity. Still frames give back velocities and spins bit for
// bit, so a body in one moves exactly as Bullet alone would move it.
class FrameMotion {
public:
    FrameMotion() = default;
    FrameMotion(const btTransform& from, const btTransform& to, btScalar h);
    static FrameMotion Still(const btTransform& pose, btScalar h) { return FrameMotion(pose, pose, h); }

    const btTransform& from() const { return _from; }
    const btTransform& to() const { return _to; }
    btScalar h() const { return _h; }
    // The frame's turn over the sub-step, rad/s about the world axes.
    const btVector3& spin() const { return _spin; }

    // The world velocity of a body that ended this sub-step at q with frame velocity v: its chord over
    // the sub-step, (to(q) - from(q - v h)) / h, which is how far it went in world space.
    btVector3 WorldVelocity(const btVector3& q, const btVector3& v) const {
        return _from.getBasis() * v + _chordBasis * q + _chordOrigin;
    }
    // Its inverse: the frame velocity at the sub-step's end of a body at q moving at u in the world.
    btVector3 StateVelocity(const btVector3& q, const btVector3& u) const {
        return _fromAxes * (u - _chordBasis * q - _chordOrigin);
    }
    // The frame velocity that takes a body at q at this sub-step's start to from(q) + u h in world
    // space by its end: (to^-1(from(q) + u h) - q) / h.
    btVector3 FrameVelocity(const btVector3& q, const btVector3& u) const {
        return _stepBasis * q + _stepOrigin + _toAxes * u;
    }
    // A body's spin between world axes and the frame's axes at the sub-step's end, both ways: the
    // frame's own turn is the part the frame supplies.
    btVector3 WorldSpin(const btVector3& s) const { return _to.getBasis() * s + _spin; }
    btVector3 FrameSpin(const btVector3& w) const { return _toAxes * (w - _spin); }

private:
    btTransform _from = btTransform::getIdentity();
    btTransform _to = btTransform::getIdentity();
    btScalar _h = 0;
    btVector3 _spin{0, 0, 0};
    btMatrix3x3 _fromAxes = btMatrix3x3::getIdentity();  // world axes -> the frame's at the start
    btMatrix3x3 _toAxes = btMatrix3x3::getIdentity();    // and at the end
    // (to - from) / h, as a matrix and an offset: the chord of a point fixed in the frame.
    btMatrix3x3 _chordBasis{0, 0, 0, 0, 0, 0, 0, 0, 0};
    btVector3 _chordOrigin{0, 0, 0};
    // (to^-1 from - identity) / h: how far a point fixed in the world moves in the frame, per second.
    btMatrix3x3 _stepBasis{0, 0, 0, 0, 0, 0, 0, 0, 0};
    btVector3 _stepOrigin{0, 0, 0};
};

}  // namespace engine::physics
