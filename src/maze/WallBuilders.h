#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "generators/BuildCommand.h"

// Wall geometry of a maze, as pure functions.
//
// Every wall of a maze is made of identical boxes of edge 1, scaled into place. The builders below
// compute where each box goes and append one WallPiece per box to a list, in building order; the
// Maze takes one piece from its wall pool per entry, in the same order, paints it with the level's
// wall colour and gives it the entry's position, scale and rotation. Keeping the geometry free of the
// scene lets the catalogue, the tools and the tests produce and inspect a maze without an engine.
//
// Maze coordinates (relative to the maze's wall-pool object, which stands at the maze's centre and
// turns with it): x right, y up as the camera sees an unturned maze, z away from the camera; walls lie
// in the plane z = 0. Builder angles are in degrees, measured from +y toward +x, i.e. clockwise as the
// camera sees it: angle 0 is straight up, 90 is to the right, and the point at angle a and radius r is
// (r sin a, r cos a). A piece's own rotation is about z only, positive counter-clockwise.
//
// A piece's scale is its size: x the length of the wall, y its thickness, z its extent along the view
// axis (always kWallHeight). The float constants and the order of the arithmetic are fixed so that
// the same level always gives bit-identical walls.
namespace spinfall {

struct WallPiece {
    glm::vec3 position{0.0f};  // centre of the box, maze units; z is always 0
    glm::vec3 scale{1.0f};     // (length, thickness, kWallHeight)
    float rotationZ = 0.0f;    // degrees about z, positive counter-clockwise on screen
};

inline constexpr float kWallHeight = 5.0f;  // z extent of every piece, covers the balls' spread in z

// Degree/radian factors and pi as 32-bit floats; the builders use exactly these values.
inline constexpr float kBuilderDeg2Rad = 0.017453292f;
inline constexpr float kBuilderRad2Deg = 57.29578f;
inline constexpr float kBuilderPi = 3.1415927f;

// The largest number of pieces one arc call places. An arc has one piece per full 10 degrees it spans
// (36 for a full turn); the cap only keeps absurd spans (or non-finite angles) from turning into
// millions of pieces or an undefined float-to-int conversion.
inline constexpr int kMaxArcPieces = 3600;

// A ring around the centre: a regular polygon of chainsCnt equal pieces (chains), chain 0 at the top
// and the others following clockwise, with the chains listed in brokenChains left out.
// brokenChains is sorted ascending in place (the caller sees the sorted list); indices outside
// [0, chainsCnt) and repeated indices have no effect. chainsCnt < 1 places nothing. The pieces'
// outer faces meet exactly; they overlap on the inside.
void GenerateCircle(std::vector<WallPiece>& out, float radius, int chainsCnt, std::vector<int>& brokenChains,
                    float depth);

// An arc on the given radius from angleFrom to angleTo (degrees, clockwise from the top), of
// max(5, floor(span / 10)) pieces. angleFrom > angleTo means the arc crosses angle 0: it is built as
// angleFrom..360 followed by 0..angleTo. Negative angles are used as they are when angleFrom <=
// angleTo (-5..5 is centred on the top). In the crossing case an angle outside [0, 360] is first
// brought into [0, 360), which keeps its direction on screen and makes the split end.
// An arc whose start equals its end places 5 pieces of length 0.
void GenerateLerp(std::vector<WallPiece>& out, float radius, float angleFrom, float angleTo, float depth);

// One radial wall at the given angle from radius1 to radius2; it reaches half a thickness beyond each
// radius so that it closes against rings of the same thickness.
void GenerateBlock(std::vector<WallPiece>& out, float radius1, float radius2, float angle, float depth);

// One straight wall from point1 to point2 (maze plane), overshooting each end by additionalDepth / 2
// so that the corners where segments meet are closed.
void GenerateSegment(std::vector<WallPiece>& out, const glm::vec2& point1, const glm::vec2& point2,
                     float depth, float additionalDepth);

// How a generator's list of build commands becomes pieces.
enum class BuildMode {
    kNone,
    kArcAndBlock,  // polar mazes: arcs and radial blocks of a chosen thickness
    kSegment,      // square, triangle and hexagon mazes: straight segments with a chosen overshoot
};

inline constexpr float kSegmentThickness = 0.4f;  // every segment wall, whatever its overshoot

// Arc-and-block mode, in list order: an arc command builds GenerateLerp(radius, angle1, angle2, depth),
// a block command GenerateBlock(radius1, radius2, angle, depth); commands of any other type place
// nothing.
void BuildArcsAndBlocks(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands, float depth);

// Segment mode, in list order: every command, whatever its type, builds GenerateSegment(point1,
// point2, kSegmentThickness, additionalDepth).
void BuildSegments(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands,
                   float additionalDepth);

// Either mode; `value` is the thickness (arc-and-block) or the overshoot (segment). kNone places nothing.
void ExecuteBuildCommands(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands,
                          BuildMode mode, float value);

}  // namespace spinfall
