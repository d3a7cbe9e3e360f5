#include "maze/WallBuilders.h"

#include <algorithm>
#include <cmath>

namespace spinfall {

namespace {

// One piece on a ring or arc: centred at angle theta (radians, clockwise from the top) on the radius,
// laid along the tangent.
WallPiece TangentPiece(float radius, float theta, float length, float depth) {
    WallPiece piece;
    piece.position = {std::sin(theta) * radius, std::cos(theta) * radius, 0.0f};
    piece.scale = {length, depth, kWallHeight};
    piece.rotationZ = (0.0f - theta) * kBuilderRad2Deg;
    return piece;
}

// max(5, floor(span / 10)), computed without converting a huge or non-finite float to int.
int ArcPieceCount(float angleFrom, float angleTo) {
    const float steps = std::floor((angleTo - angleFrom) / 10.0f);
    if (!(steps > 5.0f)) return 5;  // also catches NaN
    if (steps >= static_cast<float>(kMaxArcPieces)) return kMaxArcPieces;
    return static_cast<int>(steps);
}

// Brings an angle into [0, 360); non-finite angles come out as NaN.
float WrapDegrees(float angle) {
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

}  // namespace

void GenerateCircle(std::vector<WallPiece>& out, float radius, int chainsCnt, std::vector<int>& brokenChains,
                    float depth) {
    std::sort(brokenChains.begin(), brokenChains.end());
    if (chainsCnt < 1) return;
    const float t = std::tan(kBuilderPi / static_cast<float>(chainsCnt));
    const float length = (depth * 0.5f + radius) * 2.0f * t;
    const float step = kBuilderPi * 2.0f / static_cast<float>(chainsCnt);

    std::size_t i = 0;
    for (int j = 0; j < chainsCnt; ++j) {
        while (i < brokenChains.size() && brokenChains[i] < j) ++i;
        if (i < brokenChains.size() && brokenChains[i] == j) continue;
        out.push_back(TangentPiece(radius, step * static_cast<float>(j), length, depth));
    }
}

void GenerateLerp(std::vector<WallPiece>& out, float radius, float angleFrom, float angleTo, float depth) {
    if (angleFrom > angleTo) {
        // The arc crosses angle 0. Splitting it at 360/0 only ends when both angles lie in [0, 360], so
        // an angle outside that range is wrapped into one turn first (the same direction on screen).
        if (angleFrom < 0.0f || angleFrom > 360.0f) angleFrom = WrapDegrees(angleFrom);
        if (angleTo < 0.0f || angleTo > 360.0f) angleTo = WrapDegrees(angleTo);
        if (angleFrom > angleTo) {
            GenerateLerp(out, radius, angleFrom, 360.0f, depth);
            GenerateLerp(out, radius, 0.0f, angleTo, depth);
            return;
        }
    }

    const int n = ArcPieceCount(angleFrom, angleTo);
    const float nf = static_cast<float>(n);
    // tan of half the angle one piece spans, in the form that fixes the float result. A zero span
    // gives pieces of length 0 (the division by the span is skipped rather than made infinite).
    const float spanRadians = angleTo * kBuilderDeg2Rad - angleFrom * kBuilderDeg2Rad;
    const float t =
        spanRadians == 0.0f ? 0.0f : std::tan(kBuilderPi / (nf * kBuilderPi * 2.0f / spanRadians));
    const float length = (depth * 0.5f + radius) * 2.0f * t;

    for (int i = 0; i < n; ++i) {
        const float a = (angleTo - angleFrom) / nf * (static_cast<float>(i) + 0.5f) + angleFrom;
        out.push_back(TangentPiece(radius, a * kBuilderDeg2Rad, length, depth));
    }
}

void GenerateBlock(std::vector<WallPiece>& out, float radius1, float radius2, float angle, float depth) {
    const float theta = angle * kBuilderDeg2Rad;
    WallPiece piece;
    piece.position = {(radius1 + radius2) * std::sin(theta) * 0.5f,
                      (radius1 + radius2) * std::cos(theta) * 0.5f, 0.0f};
    piece.scale = {radius2 - radius1 + depth, depth, kWallHeight};
    piece.rotationZ = 0.0f - (angle + 90.0f);
    out.push_back(piece);
}

void GenerateSegment(std::vector<WallPiece>& out, const glm::vec2& point1, const glm::vec2& point2,
                     float depth, float additionalDepth) {
    WallPiece piece;
    piece.position = {(point1.x + point2.x) * 0.5f, (point1.y + point2.y) * 0.5f, 0.0f};
    piece.scale = {glm::distance(point1, point2) + additionalDepth, depth, kWallHeight};
    piece.rotationZ = std::atan2(point2.y - point1.y, point2.x - point1.x) * kBuilderRad2Deg;
    out.push_back(piece);
}

void BuildArcsAndBlocks(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands, float depth) {
    for (const BuildCommand& command : commands) {
        if (command.type == BuildCommand::kArc) {
            GenerateLerp(out, command.radius, command.angle1, command.angle2, depth);
        } else if (command.type == BuildCommand::kBlock) {
            GenerateBlock(out, command.radius1, command.radius2, command.angle, depth);
        }
    }
}

void BuildSegments(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands,
                   float additionalDepth) {
    for (const BuildCommand& command : commands)
        GenerateSegment(out, command.point1, command.point2, kSegmentThickness, additionalDepth);
}

void ExecuteBuildCommands(std::vector<WallPiece>& out, const std::vector<BuildCommand>& commands,
                          BuildMode mode, float value) {
    switch (mode) {
        case BuildMode::kArcAndBlock:
            BuildArcsAndBlocks(out, commands, value);
            break;
        case BuildMode::kSegment:
            BuildSegments(out, commands, value);
            break;
        case BuildMode::kNone:
            break;
    }
}

}  // namespace spinfall
