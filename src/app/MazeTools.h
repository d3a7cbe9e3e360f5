#pragma once

#include <iosfwd>
#include <string>

// Command-line tools that show one maze of the catalogue without starting the game.
//
// Both take a level (1 or more) and a sub-level (0, 1 or 2), build the maze exactly as the game does
// (same seed, same draws) and return 0 on success. On a bad argument or an output that cannot be
// written they write one line saying why to stderr and return 1.
namespace spinfall {

// Prints one JSON object and a newline: level, subLevel, info, ballsCnt, perfectMultiplier,
// ballsScale, ballsCentre [x, y, z], color [r, g, b, a] (the level's wall colour), commands (the
// generator's build commands, each with its "type" and the fields of its kind; [] for a hand-made
// maze) and pieces [{position, scale, rotationZ}] in building order, maze coordinates, degrees.
int DumpMaze(int level, int subLevel, std::ostream& out);

// Writes an SVG picture of the maze: every wall piece as a rotated rectangle in the level's wall
// colour on a dark background, y up, with a faint circle at radius 17 (the outer ring of the polar
// mazes) and the area where the balls start.
int WriteMazeSvg(int level, int subLevel, const std::string& path);

}  // namespace spinfall
