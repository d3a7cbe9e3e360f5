/*
 * Fills a command in place and returns it by reference, storing lengths and angles exactly as
 * given, so keeping them in range is up to the caller.
 */
#include "generators/BuildCommand.h"

namespace spinfall {

BuildCommand& BuildCommand::AssignLerp(float radius_, float angle1_, float angle2_) {
    type = kArc;
    radius = radius_;
    angle1 = angle1_;
    angle2 = angle2_;
    return *this;
}

BuildCommand& BuildCommand::AssignBlock(float radius1_, float radius2_, float angle_) {
    type = kBlock;
    radius1 = radius1_;
    radius2 = radius2_;
    angle = angle_;
    return *this;
}

BuildCommand& BuildCommand::AssignSegment(glm::vec2 point1_, glm::vec2 point2_) {
    type = kSegment;
    point1 = point1_;
    point2 = point2_;
    return *this;
}

BuildCommand& BuildCommand::AssignRSegment(glm::vec2 point1_, glm::vec2 point2_) {
    type = kSegment;
    // For example, (1, 2) to (3, 4) is stored as (2, 1) to (4, 3).
    point1 = {point1_.y, point1_.x};
    point2 = {point2_.y, point2_.x};
    return *this;
}

}  // namespace spinfall
