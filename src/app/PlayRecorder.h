#pragma once

#include <cstdint>
#include <fstream>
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
//     "wallCrossings":N,"stuck":b}]}],"physicsMs":{"median":m,"p99":m}}
// Trace (--ball-trace FILE.jsonl), one line per maze in play per second of game time in it:
//   {"level":L,"subLevel":s,"t":seconds,"balls":[[x,y,z],...]}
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
    // Whether the last level asked for is done (its perfect check included).
    bool finished() const { return _finished; }

    std::string ReportJson() const;
    // Writes the report whole, or not at all; false with a message on failure.
    bool WriteReport(const std::string& path, std::string& error) const;

private:
    friend class PlayRecorderSystem;
    Options _options;
    std::vector<Level> _levels;
    std::vector<double> _physicsMs;
    std::ofstream _trace;
    bool _finished = false;
};

}  // namespace spinfall
