/*
 * Turns a frame's start and end poses into rates per second, so that the header's conversions need
 * only a few matrix products per body.
 */
#include "engine/physics/TurningFrame.h"

namespace engine::physics {

FrameMotion::FrameMotion(const btTransform& from, const btTransform& to, btScalar h)
    : _from(from), _to(to), _h(h), _fromAxes(from.getBasis().transpose()), _toAxes(to.getBasis().transpose()) {
    // A still frame keeps every term exactly zero, whatever rounding the inverse would bring.
    const bool still = from.getBasis() == to.getBasis() && from.getOrigin() == to.getOrigin();
    // The rates keep their zero defaults here, which also avoids dividing by a zero h.
    if (still || h <= 0) return;
    const btScalar perSecond = btScalar(1) / h;
    const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    const btMatrix3x3 chord = to.getBasis() - from.getBasis();
    _chordBasis = chord.scaled(btVector3(perSecond, perSecond, perSecond));
    _chordOrigin = (to.getOrigin() - from.getOrigin()) * perSecond;
    const btTransform step = to.inverseTimes(from);
    const btMatrix3x3 stepBasis = step.getBasis() - identity;
    _stepBasis = stepBasis.scaled(btVector3(perSecond, perSecond, perSecond));
    _stepOrigin = step.getOrigin() * perSecond;

    btQuaternion turn = to.getRotation() * from.getRotation().inverse();
    // A quaternion and its negative are the same rotation; w >= 0 picks the turn of at most half a
    // circle.
    if (turn.w() < 0) turn = -turn;
    const btVector3 axis(turn.x(), turn.y(), turn.z());
    const btScalar sinHalf = axis.length();
    // Angle over time along the unit axis: a quarter turn in h = 0.5 has sinHalf = w = 0.707, so 2
    // * atan2 = 1.571 and the spin is 3.14 rad/s.
    if (sinHalf > btScalar(1e-9)) _spin = axis * (btScalar(2) * btAtan2(sinHalf, turn.w()) / (sinHalf * h));
}

}  // namespace engine::physics
