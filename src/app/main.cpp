/*
 * Reads the command line, refuses options that do not fit together, and hands the rest to the app.
 * Validators check single values while parsing, and the conflict tables are checked after it, as
 * they need to know everything that was given. The maze tools then run and return at once;
 * otherwise the values held in local variables are copied into the options and the game is
 * started. The result of the tool or the app becomes the exit code.
 */
#include <climits>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/LevelRange.h"
#include "app/MazeTools.h"
#include "app/ShowScreen.h"

namespace {

// Accepts a whole number from `lo` to `hi` and says which of the two an argument is not.
CLI::Validator WholeNumber(int lo, int hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    // A validator returns an empty string to accept a value and a message to refuse it. The range
    // text is captured by value because the validator outlives this call. The empty second
    // argument adds no type text to the help.
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            const std::optional<int> value = spinfall::ParseWholeNumber(text);
            // Text that is no number at all gets its own message, so "abc" is not reported as out
            // of range.
            if (!value) return "'" + text + "' is not a whole number";
            if (*value < lo || *value > hi) return text + " is not in the range " + range;
            return {};
        },
        "");
}

// Pairs of options that cannot be used together, with the reason the user is told. The maze tools
// print or draw one maze and exit, so every option that shapes a game run conflicts with them. A new
// option joins with one line here.
struct Conflict {
    // The order of first and second only shapes the message; the check itself is the same both
    // ways round.
    const char* first;
    const char* second;
    const char* reason;
};
// Each tool conflicts with each of the options in the next list, so those pairs are checked in a
// loop and need no rows in kConflicts.
constexpr const char* kMazeTools[] = {"--dump-maze", "--maze-svg"};
constexpr const char* kGameRunOptions[] = {
    "--level",    "--dev",           "--headless",    "--frames", "--screenshot", "--sandbox",
    "--autoplay", "--hint-player", "--physics-stats", "--levels",      "--report", "--ball-trace", "--ball-seed",
    "--input",    "--record-input",  "--window-size", "--screen", "--region"};
// Searched from the top, and only the first match is reported. With --sandbox, --level and
// --levels all given, the user is told about --sandbox and --level.
constexpr Conflict kConflicts[] = {
    {"--headless", "--screenshot",
     "a headless run draws nothing, so there is no frame to write (drop --headless)"},
    {"--dump-maze", "--maze-svg", "each tool shows one maze and exits; run them one at a time"},
    {"--sandbox", "--level", "the physics sandbox has no levels"},
    {"--sandbox", "--autoplay", "autoplay plays the game, not the physics sandbox"},
    {"--level", "--levels", "--levels already says where to start"},
    {"--sandbox", "--levels", "the physics sandbox has no levels"},
    {"--autoplay", "--input", "both would play; the script or the autoplay, one at a time"},
    {"--hint-player", "--autoplay", "both would play; the hint player or the autoplay, one at a time"},
    {"--hint-player", "--input", "both would play; the script or the hint player, one at a time"},
    {"--sandbox", "--hint-player", "the hint player plays the game, not the physics sandbox"},
    {"--headless", "--window-size", "a headless run opens no window"},
    {"--headless", "--dev", "the development run turns the maze with the mouse, and a headless run has none"},
    {"--sandbox", "--screen", "the physics sandbox has none of the game's screens"},
    {"--sandbox", "--report", "the physics sandbox plays no mazes, so the report would be empty"},
    {"--sandbox", "--ball-trace", "the physics sandbox plays no mazes, so the trace would be empty"},
    {"--sandbox", "--region", "the physics sandbox opens without the start-up region check"},
};

// Refuses an empty file or folder name (`--report ''` would otherwise write nothing and succeed).
const CLI::Validator kPathGiven(
    [](std::string& text) {
        return text.empty() ? std::string("a file or folder name is needed") : std::string();
    },
    "");

// The first conflicting pair given on the command line, as a message; empty when there is none.
std::string FindConflict(const CLI::App& cli) {
    // count looks the option up by name and throws when there is none, so each name in the tables
    // must match an option added in main.
    const auto given = [&](const char* name) { return cli.count(name) > 0; };
    const auto message = [](const char* a, const char* b, const std::string& reason) {
        return std::string(a) + " and " + b + " cannot be used together: " + reason;
    };
    for (const Conflict& c : kConflicts)
        if (given(c.first) && given(c.second)) return message(c.first, c.second, c.reason);
    // Reached only when no pair in the table matched, so giving both maze tools is reported with
    // that pair's own reason.
    for (const char* tool : kMazeTools)
        for (const char* option : kGameRunOptions)
            if (given(tool) && given(option))
                return message(tool, option, "the maze tool shows one maze and exits");
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    spinfall::AppOptions options;
    CLI::App cli{"Spinfall: circle a finger around the centre to turn the maze and let the balls fall out."};
    cli.set_version_flag("--version", "spinfall 0.1");

    // 0 stands for not given, which works because the check below accepts nothing under 1. The
    // value goes to a local first, so that the option is set only when the user gave it. frames
    // works the same way.
    int level = 0;
    cli.add_option("--level", level,
                   "Play level N in this run (1 to 100000); the stored level is left as it is")
        ->check(WholeNumber(1, 100000));
    cli.add_flag("--dev", options.dev,
                 "Desktop development run: the held left mouse button turns the maze, with no wait for "
                 "a lifted finger (touches do not)");
    cli.add_flag("--headless", options.headless, "Run the same scenes with no window and no GL");
    int frames = 0;
    cli.add_option("--frames", frames, "Stop after N frames (1 or more)")->check(WholeNumber(1, INT_MAX));
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame to FILE.png and exit (default after 90 frames)")
        ->check(kPathGiven);
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the stored settings (default: the user's data folder)")
        ->check(kPathGiven);
    cli.add_flag("--sandbox", options.sandbox, "Physics sandbox: one ring, 100 balls, drag to turn it");
    cli.add_flag("--autoplay", options.autoplay,
                 "The game plays itself through the touch path: it plans each maze's turns from its walls, "
                 "turns them with a virtual finger and moves on from the finish menu");
    cli.add_flag("--hint-player", options.hintPlayer,
                 "A player who plays only by the hints, through the touch path: asks for a hint once no ball "
                 "has left for 5 s and turns the maze as the arrow shows");
    cli.add_flag("--physics-stats", options.physicsStats, "Print the physics cost per step (JSON) at exit");
    std::string region;
    cli.add_option("--region", region,
                   "Answer the start-up region check (default: the device's locale, then its time zone)")
        ->check(CLI::IsMember({"eea", "other", "unknown"}));

    // Taken as text here and parsed after the command line has been read, since A-B is not a
    // single number.
    std::string levels;
    cli.add_option("--levels", levels, "Play levels A to B (A-B) in this run, then stop");
    cli.add_option("--report", options.report,
                   "Write what happened in every maze played (time, balls out, wall crossings) as JSON")
        ->check(kPathGiven);
    cli.add_option("--ball-trace", options.ballTrace,
                   "Write every ball of the maze in play, once a second, as JSON lines")
        ->check(kPathGiven);
    cli.add_option("--ball-seed", options.ballSeed,
                   "Start every maze's balls at another draw of depths (default 0, the game's own)");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Open the window at WxH pixels, e.g. 1080x1920")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three fields must be read. The fourth catches anything after the height, so
            // "1080x1920px" reads four and is refused, while "1080" reads one.
            const bool ok = std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' &&
                            w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
            return ok ? std::string() : "expected WxH with each side from 64 to 8192, e.g. 1080x1920";
        });

    std::vector<int> dumpMaze;
    cli.add_option("--dump-maze", dumpMaze, "Print one maze (LEVEL SUBLEVEL) as JSON and exit")->expected(2);
    // Kept as strings because the three values share one option and the last is a file name; the
    // two numbers are parsed by hand below.
    std::vector<std::string> mazeSvg;
    cli.add_option("--maze-svg", mazeSvg,
                   "Draw one maze (LEVEL SUBLEVEL FILE.svg) as an SVG picture and exit")
        ->expected(3);

    cli.add_option("--screen", options.screen,
                   "Open a screen at start: start, play, settings, pause, leaderboard, finish (stores the "
                   "next level)")
        ->check([](const std::string& name) {
            // Asks the screen component itself, so the list of names is kept in one place. The
            // help text above repeats them and has to be changed along with it.
            return spinfall::ShowScreen::IsKnown(name) ? std::string() : "unknown screen " + name;
        });

    cli.add_option("--input", options.inputScript,
                   "Play FILE.jsonl, a script of touches, keys, taps on named buttons and focus changes, "
                   "through the same path as a real finger (one JSON event a line)")
        ->check(kPathGiven);
    cli.add_option("--record-input", options.recordInput,
                   "Write what the player did to FILE.jsonl in the --input format; replaying it plays the "
                   "same run")
        ->check(kPathGiven);

    // Returns from main by itself on a parse error, and also after --help or --version, so nothing
    // below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    // Must follow the parse, which is what fills in the counts. A conflict exits with 2, while a
    // badly formed --maze-svg or --levels value exits with 1.
    if (const std::string conflict = FindConflict(cli); !conflict.empty()) {
        std::cerr << conflict << "\n";
        return 2;
    }
    // The vector is filled only when the option was given, and then holds exactly two numbers, as
    // expected(2) demands.
    if (!dumpMaze.empty()) return spinfall::DumpMaze(dumpMaze[0], dumpMaze[1], std::cout);
    if (!mazeSvg.empty()) {
        // Whether the numbers name an existing maze is not checked here; only their form is.
        const std::optional<int> mazeLevel = spinfall::ParseWholeNumber(mazeSvg[0]);
        const std::optional<int> subLevel = spinfall::ParseWholeNumber(mazeSvg[1]);
        if (!mazeLevel || !subLevel) {
            std::cerr << "--maze-svg: LEVEL and SUBLEVEL must be whole numbers, got '" << mazeSvg[0] << "' '"
                      << mazeSvg[1] << "'\n";
            return 1;
        }
        return spinfall::WriteMazeSvg(*mazeLevel, *subLevel, mazeSvg[2]);
    }
    // Left unset when the option was not given, so the app can tell that apart from a chosen
    // level.
    if (level > 0) options.level = level;
    if (!levels.empty()) {
        const std::optional<std::pair<int, int>> range = spinfall::ParseLevelRange(levels);
        if (!range) {
            std::cerr << "--levels: expected A-B with 1 <= A <= B <= 100000, got \"" << levels << "\"\n";
            return 1;
        }
        // A range sets both ends: "3-7" starts at level 3 and makes 7 the last level. It cannot
        // overwrite a --level value, as that pair was refused above.
        options.level = range->first;
        options.lastLevel = range->second;
    }
    if (frames > 0) options.frames = frames;
    // The parser lets through only three words, so the last branch can only mean "unknown".
    // Without the option the region stays unset, which is not the same as answering "unknown".
    if (!region.empty())
        options.region = region == "eea"     ? engine::RegionResult::kInEea
                         : region == "other" ? engine::RegionResult::kNotInEea
                                             : engine::RegionResult::kUndetermined;
    // The validator has already accepted this text, so both numbers are there and within the
    // limits.
    if (!windowSize.empty())
        std::sscanf(windowSize.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
    return spinfall::RunApp(options);
}
