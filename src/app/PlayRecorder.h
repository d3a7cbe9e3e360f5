#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace spinfall {

// Watches real play of the game scene and writes what happened: per level the score, per maze the
// game time it took, the balls that left it, whether it was perfect, how many balls went through a
// wall (WallCrossingDetector, independent of the physics' own guard) and whether it was given up as
// stuck; and the physics cost per step. Optionally a trace of every ball still in the maze in play,
// once a second, in the maze's own frame. It lives as long as the app; Attach() hooks it to each game
// scene that is built.
//
// Report (--report FILE.json):
//   {"levels":[{"level":L,"score":S,"subLevels":[{"subLevel":s,"seconds":t,"exited":N,"perfect":b,
//     "wallCrossings":N,"stuck":b,"hints":N}]}],"physicsMs":{"median":m,"p99":m}}
// Trace (--ball-trace FILE.jsonl), one line per maze in play per second of game time in it:
//   {"level":L,"subLevel":s,"t":seconds,"balls":[[x,y,z],...]}
// The trace is created by the constructor (a regular file or a new name only; a symbolic link's
// target) and written line by line, each line checked. The first failure, at the start or later,
// is kept in error(): the recorder then counts as finished, so that the run stops and fails.
class PlayRecorder {
public:
    struct Options {
        std::optional<int32_t> lastLevel;  // finished once this level's third maze is done
        float stuckSeconds = 120.0f;       // a maze not finished in this much game time is given up
        std::string tracePath;             // empty: no trace
    };

    struct SubLevel {
        int32_t subLevel = 0;
        double seconds = 0;
        int32_t exited = 0;
        bool perfect = false;
        int32_t wallCrossings = 0;
        bool stuck = false;
        int32_t hints = 0;  // hints asked for in the maze (the hint button's presses)
    };
    struct Level {
        int32_t level = 0;
        int32_t score = 0;
        std::vector<SubLevel> subLevels;
    };

    explicit PlayRecorder(Options options);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Starts watching a freshly built game scene (its physics world must exist already).
    void Attach(engine::Scene& scene);

    const std::vector<Level>& levels() const { return _levels; }
    // Median and 99th percentile of the physics cost per step with balls, ms of thread CPU time.
    double PhysicsMedianMs() const;
    double PhysicsP99Ms() const;
    // Whether the last level asked for is done (its perfect check included), or the trace failed.
    bool finished() const { return _finished || !_error.empty(); }
    // Why the trace could not be written; empty while nothing failed.
    const std::string& error() const { return _error; }
    // Closes the trace; false with the reason in `error` when any of it could not be written.
    bool CloseTrace(std::string& error);

    std::string ReportJson() const;
    // Writes the report whole, or not at all; false with a message on failure.
    bool WriteReport(const std::string& path, std::string& error) const;

private:
    friend class PlayRecorderSystem;
    Options _options;
    std::vector<Level> _levels;
    std::vector<double> _physicsMs;
    void TraceLine(const std::string& line);

    int _traceFd = -1;
    std::string _tracePath;  // the file written: the trace's name, or the target of its link
    std::string _error;
    bool _finished = false;
};

}  // namespace spinfall
