/*
 * Shows the generated layout of a single maze, as JSON on a stream or as an SVG file. Both entry
 * points check their arguments, generate the layout afresh and build the complete output in memory
 * before writing any of it. They share no state between calls, and their results are meant as exit
 * codes, with the reason for a failure on stderr.
 */
#include "app/MazeTools.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "game/Palette.h"
#include "maze/LevelCatalogue.h"

namespace spinfall {

namespace {

// Sub-levels count from 0, so this is one past the highest. The message in CheckArguments spells
// the values out and must change with it.
constexpr int kSubLevels = 3;

// Runs before any layout is generated, so the generator is not called with a level below 1 or a
// sub-level out of range. There is no upper limit on the level here.
bool CheckArguments(int level, int subLevel) {
    if (level < 1) {
        std::cerr << "maze tools: level must be 1 or more, got " << level << "\n";
        return false;
    }
    if (subLevel < 0 || subLevel >= kSubLevels) {
        std::cerr << "maze tools: sub-level must be 0, 1 or 2, got " << subLevel << "\n";
        return false;
    }
    return true;
}

// A braced list of plain numbers becomes a JSON array, here [x, y, z].
nlohmann::ordered_json Vec(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

nlohmann::ordered_json PiecesJson(const std::vector<WallPiece>& pieces) {
    // Made an array explicitly, so that a layout without pieces gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WallPiece& p : pieces)
        list.push_back({{"position", Vec(p.position)}, {"scale", Vec(p.scale)}, {"rotationZ", p.rotationZ}});
    return list;
}

// A build command with its type and the fields of its kind; an unknown type gives just the type.
nlohmann::ordered_json CommandJson(const BuildCommand& c) {
    nlohmann::ordered_json json = {{"type", c.type}};
    switch (c.type) {
        case BuildCommand::kArc:
            json["radius"] = c.radius;
            json["angle1"] = c.angle1;
            json["angle2"] = c.angle2;
            break;
        case BuildCommand::kBlock:
            json["radius1"] = c.radius1;
            json["radius2"] = c.radius2;
            json["angle"] = c.angle;
            break;
        case BuildCommand::kSegment:
            json["point1"] = {c.point1.x, c.point1.y};
            json["point2"] = {c.point2.x, c.point2.y};
            break;
        default:
            break;
    }
    return json;
}

// An SVG colour from a colour with components in [0, 1].
std::string SvgColor(const engine::Color& c) {
    // Clamping first keeps values outside 0 to 1 within a byte; then it rounds to the nearest, so
    // 0.5 gives 127.5 and so 128. Alpha is not written, and callers set opacity apart.
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::ostringstream s;
    s << "rgb(" << byte(c.r) << "," << byte(c.g) << "," << byte(c.b) << ")";
    return s.str();
}

}  // namespace

// Uses ordered_json throughout, so the keys come out in the order written here and not sorted by
// name.
int DumpMaze(int level, int subLevel, std::ostream& out) {
    if (!CheckArguments(level, subLevel)) return 1;
    const LevelLayout layout = GenerateLevelLayout(level, subLevel);
    const engine::Color color = GetMazeColor(level);
    nlohmann::ordered_json commands = nlohmann::ordered_json::array();
    for (const BuildCommand& c : layout.commands) commands.push_back(CommandJson(c));
    const nlohmann::ordered_json dump = {
        {"level", level},
        {"subLevel", subLevel},
        {"info", GetInfo(layout)},
        {"ballsCnt", layout.ballsCnt},
        {"perfectMultiplier", layout.perfectMultiplier},
        {"ballsScale", layout.ballsScale},
        {"ballsCentre", Vec(layout.ballsCentre)},
        {"color", {color.r, color.g, color.b, color.a}},
        {"commands", commands},
        {"pieces", PiecesJson(layout.pieces)},
    };
    out << dump.dump() << "\n";
    // Judges by the stream's state after the write, so a stream that had already failed before the
    // call also counts as a failure.
    if (!out) {
        std::cerr << "maze tools: could not write the maze dump\n";
        return 1;
    }
    return 0;
}

int WriteMazeSvg(int level, int subLevel, const std::string& path) {
    if (!CheckArguments(level, subLevel)) return 1;
    const LevelLayout layout = GenerateLevelLayout(level, subLevel);

    // The picture spans the outer ring with a margin, or every piece if one reaches further.
    float extent = 19.0f;
    // Takes the distance of the piece's centre, half its longer side and 1 of margin. A 4 by 1
    // piece centred at (18, 0) gives 18 + 2 + 1 = 21, which widens the picture from 19.
    for (const WallPiece& p : layout.pieces)
        extent = std::max(extent,
                          glm::length(glm::vec2(p.position)) + 0.5f * std::max(p.scale.x, p.scale.y) + 1.0f);

    std::ostringstream svg;
    // The view box is the lowest x and y, then width and height: an extent of 19 gives "-19 -19 38
    // 38", with the maze's centre in the middle.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\" viewBox=\"" << -extent
        << " " << -extent << " " << 2 * extent << " " << 2 * extent << "\">\n";
    svg << "<title>level " << level << " sub-level " << subLevel << " (" << GetInfo(layout) << ", "
        << layout.pieces.size() << " pieces)</title>\n";
    // Drawn first, as SVG paints later shapes over earlier ones. It is symmetric about the centre,
    // so it can stay outside the flipped group.
    svg << "<rect x=\"" << -extent << "\" y=\"" << -extent << "\" width=\"" << 2 * extent << "\" height=\""
        << 2 * extent << "\" fill=\"#15161c\"/>\n";
    // Maze coordinates have y up; SVG has y down.
    svg << "<g transform=\"scale(1,-1)\">\n";
    svg << "<circle cx=\"0\" cy=\"0\" r=\"17\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.15\" "
           "stroke-width=\"0.08\"/>\n";
    // The ball grid spans about 2 * ballsScale either side of its centre.
    const float half = 2.0f * layout.ballsScale;
    // x and y name the corner with the lowest coordinates, hence the centre less half a side. A
    // ballsScale of 1.5 gives a half of 3 and a square of side 6.
    svg << "<rect x=\"" << layout.ballsCentre.x - half << "\" y=\"" << layout.ballsCentre.y - half
        << "\" width=\"" << 2 * half << "\" height=\"" << 2 * half << "\" fill=\""
        << SvgColor(GetBallColor(level)) << "\" fill-opacity=\"0.35\"/>\n";
    svg << "<g fill=\"" << SvgColor(GetMazeColor(level)) << "\">\n";
    for (const WallPiece& p : layout.pieces) {
        // The rectangle is centred on the origin, then turned, then moved, since SVG applies the
        // transform list from right to left; the other order would swing pieces around the maze's
        // centre. Inside the flipped group a positive angle turns counter-clockwise, so rotationZ
        // goes in with its sign unchanged.
        svg << "<rect x=\"" << -0.5f * p.scale.x << "\" y=\"" << -0.5f * p.scale.y << "\" width=\""
            << p.scale.x << "\" height=\"" << p.scale.y << "\" transform=\"translate(" << p.position.x << " "
            << p.position.y << ") rotate(" << p.rotationZ << ")\"/>\n";
    }
    svg << "</g>\n</g>\n</svg>\n";

    // Whole or not at all: a full disk leaves an existing picture as it was.
    std::string error;
    if (!engine::WriteFileAtomically(path, svg.str(), error)) {
        std::cerr << "maze tools: cannot write the picture: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace spinfall
