/*
 * Runs the maze dump and the SVG writer on a few known levels and checks what they produce. The
 * dump goes to a string stream and is parsed back as JSON, so the checks read fields rather than
 * text. The SVG goes to a temporary file and is searched as plain text. Both functions return 0 on
 * success, and the failure test needs only a nonzero result.
 */
#include "app/MazeTools.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace spinfall {
namespace {

TEST(MazeToolsTest, DumpIsOneJsonObjectWithTheMazesWallsAndSettings) {
    std::ostringstream out;
    ASSERT_EQ(DumpMaze(1, 0, out), 0);
    const nlohmann::json dump = nlohmann::json::parse(out.str());
    EXPECT_EQ(dump["level"], 1);
    EXPECT_EQ(dump["subLevel"], 0);
    EXPECT_EQ(dump["info"], "0_0_0_False");
    EXPECT_EQ(dump["ballsCnt"], 100);
    EXPECT_EQ(dump["perfectMultiplier"], 1.0);
    EXPECT_EQ(dump["ballsScale"], 1.0);
    EXPECT_EQ(dump["ballsCentre"], nlohmann::json({0.0, 0.0, 0.0}));
    EXPECT_EQ(dump["commands"], nlohmann::json::array());
    ASSERT_EQ(dump["color"].size(), 4u);
    // Colour channels are written as fractions of 255, so the comparison is made in float, the
    // precision of the expected value.
    EXPECT_FLOAT_EQ(dump["color"][0].get<float>(), 49 / 255.0f);
    EXPECT_FLOAT_EQ(dump["color"][2].get<float>(), 1.0f);
    ASSERT_EQ(dump["pieces"].size(), 36u);
    const nlohmann::json& first = dump["pieces"][0];
    // The x of a point on a circle of radius 11, 18 degrees from the y axis: 11 * sin(18°) =
    // 3.399. The circle's tangent there leans by -18 degrees, which is the rotationZ expected
    // below.
    EXPECT_NEAR(first["position"][0].get<double>(), 11 * std::sin(18 * 3.14159265358979 / 180), 1e-4);
    EXPECT_EQ(first["scale"][2], 5.0);
    EXPECT_NEAR(first["rotationZ"].get<double>(), -18.0, 1e-4);
}

// Generated mazes list their commands with the fields of each kind, and one piece per segment.
TEST(MazeToolsTest, DumpListsTheGeneratorsCommands) {
    for (int level : {23, 25}) {
        SCOPED_TRACE(level);
        std::ostringstream out;
        ASSERT_EQ(DumpMaze(level, 0, out), 0);
        const nlohmann::json dump = nlohmann::json::parse(out.str());
        ASSERT_FALSE(dump["commands"].empty());
        for (const nlohmann::json& c : dump["commands"]) {
            const int type = c["type"];
            if (level == 25) {
                ASSERT_EQ(type, 3);
                ASSERT_EQ(c["point1"].size(), 2u);
                ASSERT_EQ(c["point2"].size(), 2u);
                ASSERT_FALSE(c.contains("radius"));
            } else {
                // The second end of a command is named by its type: type 1 carries angle2 and type
                // 2 carries radius2. Fields of the point kind must be absent, not merely zero.
                ASSERT_TRUE(type == 1 || type == 2);
                ASSERT_TRUE(c.contains(type == 1 ? "angle2" : "radius2"));
                ASSERT_FALSE(c.contains("point1"));
            }
        }
        if (level == 25) {
            EXPECT_EQ(dump["pieces"].size(), dump["commands"].size());
        }
        EXPECT_EQ(dump["perfectMultiplier"], level == 25 ? 1.5 : 1.0);
    }
}

TEST(MazeToolsTest, BadArgumentsAndUnwritablePathsFail) {
    std::ostringstream out;
    EXPECT_NE(DumpMaze(0, 0, out), 0);
    EXPECT_NE(DumpMaze(1, 3, out), 0);
    EXPECT_NE(DumpMaze(1, -1, out), 0);
    // The three failing calls share one stream, so a single check shows that none of them wrote
    // part of a dump before giving up.
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(WriteMazeSvg(-2, 0, "unused.svg"), 0);
    EXPECT_NE(WriteMazeSvg(1, 0, "/nonexistent-dir/maze.svg"), 0);
    EXPECT_NE(WriteMazeSvg(1, 0, std::filesystem::temp_directory_path().string()), 0);  // a directory
}

TEST(MazeToolsTest, SvgHasOneRectanglePerPiece) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spinfall_maze_tools_test.svg";
    ASSERT_EQ(WriteMazeSvg(10, 1, path.string()), 0);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // The content has been copied into the string stream, so the file can be removed before the
    // checks and does not stay behind when one fails.
    std::filesystem::remove(path);
    const std::string svg = text.str();
    std::size_t rotated = 0;
    // Counts the occurrences by searching again one character past each hit, which cannot skip one
    // because "rotate(" does not overlap itself.
    for (std::size_t at = svg.find("rotate("); at != std::string::npos; at = svg.find("rotate(", at + 1))
        ++rotated;
    EXPECT_EQ(rotated, 391u);
    EXPECT_NE(svg.find("r=\"17\""), std::string::npos);
    EXPECT_NE(svg.find("scale(1,-1)"), std::string::npos);
    EXPECT_NE(svg.find("rgb(255,49,64)"), std::string::npos);  // level 10 has red walls
    // The closing tag and its newline are 7 characters, so the last one must start at size - 7
    // with nothing after it.
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
}  // namespace spinfall
