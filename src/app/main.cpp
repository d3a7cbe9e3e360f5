#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/MazeTools.h"
#include "app/ShowScreen.h"

int main(int argc, char** argv) {
    spinfall::AppOptions options;
    CLI::App cli{"Spinfall: circle a finger around the centre to turn the maze and let the balls fall out."};
    cli.set_version_flag("--version", "spinfall 0.1");

    int level = 0;
    cli.add_option("--level", level, "Play level N in this run (1 or more); the stored progress is kept")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--dev", options.dev, "Desktop development run: the mouse turns the maze");
    cli.add_flag("--headless", options.headless, "Run the same scenes with no window and no GL");
    int frames = 0;
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "Write the last frame to FILE.png and exit (default after 90 frames)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the stored settings (default: the user's data folder)");
    cli.add_flag("--sandbox", options.sandbox, "Physics sandbox: one ring, 100 balls, drag to turn it");
    cli.add_flag("--autoplay", options.autoplay, "The game plays itself: turns, reverses, moves on");
    cli.add_flag("--physics-stats", options.physicsStats, "Print the physics cost per step (JSON) at exit");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Open the window at WxH pixels, e.g. 1080x1920")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            const bool ok = std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' &&
                            w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
            return ok ? std::string() : "expected WxH with each side from 64 to 8192, e.g. 1080x1920";
        });

    std::vector<int> dumpMaze;
    cli.add_option("--dump-maze", dumpMaze, "Print one maze (LEVEL SUBLEVEL) as JSON and exit")->expected(2);
    std::vector<std::string> mazeSvg;
    cli.add_option("--maze-svg", mazeSvg,
                   "Draw one maze (LEVEL SUBLEVEL FILE.svg) as an SVG picture and exit")
        ->expected(3);

    cli.add_option("--screen", options.screen,
                   "Open a screen at start: start, play, settings, pause, leaderboard, finish (stores the "
                   "next level)")
        ->check([](const std::string& name) {
            return spinfall::ShowScreen::IsKnown(name) ? std::string() : "unknown screen " + name;
        });

    CLI11_PARSE(cli, argc, argv);
    if (!dumpMaze.empty()) return spinfall::DumpMaze(dumpMaze[0], dumpMaze[1], std::cout);
    if (!mazeSvg.empty()) {
        int mazeLevel = 0, subLevel = 0;
        try {
            mazeLevel = std::stoi(mazeSvg[0]);
            subLevel = std::stoi(mazeSvg[1]);
        } catch (const std::exception&) {
            std::cerr << "--maze-svg: LEVEL and SUBLEVEL must be numbers\n";
            return 1;
        }
        return spinfall::WriteMazeSvg(mazeLevel, subLevel, mazeSvg[2]);
    }
    if (level > 0) options.level = level;
    if (frames > 0) options.frames = frames;
    if (!windowSize.empty())
        std::sscanf(windowSize.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
    return spinfall::RunApp(options);
}
