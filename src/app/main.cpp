#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Spinfall: turn the maze, let the balls fall out."};
    CLI11_PARSE(app, argc, argv);
    return 0;
}
