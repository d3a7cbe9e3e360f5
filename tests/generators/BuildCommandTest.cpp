/*
 * Pins BuildCommand as one flat record shared by three kinds of wall. Each assign call sets the
 * type and the fields of its own kind, returns the command itself so it can be used in a larger
 * expression, and leaves the other kinds' fields alone. Code that reads a command must therefore
 * check the type first.
 */
#include "generators/BuildCommand.h"

#include <gtest/gtest.h>

namespace spinfall {
namespace {

TEST(BuildCommandTest, FreshCommandIsAllZero) {
    const BuildCommand c;
    EXPECT_EQ(c.type, BuildCommand::kNone);
    // The kinds are also compared as plain numbers, here and below, so renumbering the constants
    // fails the test.
    EXPECT_EQ(c.type, 0);
    EXPECT_EQ(c.radius, 0.0f);
    EXPECT_EQ(c.angle1, 0.0f);
    EXPECT_EQ(c.angle2, 0.0f);
    EXPECT_EQ(c.radius1, 0.0f);
    EXPECT_EQ(c.radius2, 0.0f);
    EXPECT_EQ(c.angle, 0.0f);
    EXPECT_EQ(c.point1, glm::vec2(0.0f));
    EXPECT_EQ(c.point2, glm::vec2(0.0f));
}

TEST(BuildCommandTest, EachAssignWritesItsKindAndReturnsTheSameCommand) {
    BuildCommand arc;
    // Comparing addresses proves that a reference comes back, not a copy. An arc from 340 to 20
    // crosses 0 degrees, so its angles must stay as given, unsorted.
    EXPECT_EQ(&arc.AssignLerp(5.0f, 340.0f, 20.0f), &arc);
    EXPECT_EQ(arc.type, BuildCommand::kArc);
    EXPECT_EQ(arc.type, 1);
    EXPECT_EQ(arc.radius, 5.0f);
    EXPECT_EQ(arc.angle1, 340.0f);
    EXPECT_EQ(arc.angle2, 20.0f);

    BuildCommand block;
    EXPECT_EQ(&block.AssignBlock(5.0f, 8.0f, 126.0f), &block);
    EXPECT_EQ(block.type, BuildCommand::kBlock);
    EXPECT_EQ(block.type, 2);
    EXPECT_EQ(block.radius1, 5.0f);
    EXPECT_EQ(block.radius2, 8.0f);
    EXPECT_EQ(block.angle, 126.0f);

    BuildCommand segment;
    EXPECT_EQ(&segment.AssignSegment({1, 2}, {3, 4}), &segment);
    EXPECT_EQ(segment.type, BuildCommand::kSegment);
    EXPECT_EQ(segment.type, 3);
    EXPECT_EQ(segment.point1, glm::vec2(1, 2));
    EXPECT_EQ(segment.point2, glm::vec2(3, 4));
}

TEST(BuildCommandTest, RSegmentExchangesCoordinatesAndIsAPlainSegment) {
    BuildCommand c;
    // x and y trade places within each point, while the two ends keep their order.
    EXPECT_EQ(&c.AssignRSegment({1, 2}, {3, 4}), &c);
    EXPECT_EQ(c.type, BuildCommand::kSegment);
    EXPECT_EQ(c.point1, glm::vec2(2, 1));
    EXPECT_EQ(c.point2, glm::vec2(4, 3));
}

TEST(BuildCommandTest, ReassigningKeepsTheOlderKindsFields) {
    BuildCommand c;
    c.AssignLerp(5.0f, 10.0f, 20.0f);
    c.AssignBlock(6.0f, 7.0f, 30.0f);
    c.AssignSegment({1, 2}, {3, 4});
    EXPECT_EQ(c.type, BuildCommand::kSegment);
    EXPECT_EQ(c.radius, 5.0f);
    EXPECT_EQ(c.angle1, 10.0f);
    EXPECT_EQ(c.angle2, 20.0f);
    EXPECT_EQ(c.radius1, 6.0f);
    EXPECT_EQ(c.radius2, 7.0f);
    EXPECT_EQ(c.angle, 30.0f);

    // Going back to an arc replaces the 5, 10 and 20 of the first call; the block and segment
    // values stay.
    c.AssignLerp(9.0f, 1.0f, 2.0f);
    EXPECT_EQ(c.type, BuildCommand::kArc);
    EXPECT_EQ(c.radius, 9.0f);
    EXPECT_EQ(c.point1, glm::vec2(1, 2));
    EXPECT_EQ(c.point2, glm::vec2(3, 4));
    EXPECT_EQ(c.angle, 30.0f);
}

}  // namespace
}  // namespace spinfall
