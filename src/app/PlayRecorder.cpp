/*
 * Follows the maze in play from a scene system that runs after every physics step, and gathers the
 * results in the recorder. Each step the system either waits for a maze to become active, watches
 * the active one, or writes its record once it goes inactive; the perfect result and score are
 * filled in a little later. The system keeps only what concerns the maze at hand, while finished
 * levels, step costs and the trace file belong to the recorder. So Attach is needed for every new
 * scene, and the recorder must outlive the scenes it is attached to.
 */
#include "app/PlayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "app/WallCrossingDetector.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/OutputPath.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "ui/HintButton.h"

namespace spinfall {

namespace {

constexpr double kPerfectCheckDelay = 0.35;  // s after a maze is done: its perfect check has run

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    // The index is cut to a whole number and held below the size, since a share of 1 would
    // otherwise point one past the end. For 150 values a share of 0.99 gives 148.5, so index 148;
    // for 4 values a share of 0.5 gives index 2, the upper of the two middle ones.
    const size_t k =
        std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    // Only the k-th value has to land in its sorted place, so a full sort is not needed. It
    // reorders the copy taken by value, and the caller's list keeps its step order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

}  // namespace

// Runs after the physics world in every step (systems run in the order they were made), so it sees
// every ball where the step left it and every maze at the pose the step simulated.
class PlayRecorderSystem : public engine::SceneSystem {
public:
    PlayRecorderSystem(engine::Scene& scene) : _scene(&scene) {}

    // Not owned. Attach sets it right after the system is made; while it is null a step does
    // nothing.
    PlayRecorder* recorder = nullptr;

    void AfterFixedUpdate(float /*dt*/) override {
        if (!recorder) return;
        if (!_gameMgr) _gameMgr = _scene->FindFirst<GameMgr>();
        if (!_world) _world = _scene->FindSystem<engine::PhysicsWorld>();
        if (!_hintButton) _hintButton = _scene->FindFirst<HintButton>();
        if (!_gameMgr) return;
        // Steps without balls are left out, as their near-zero cost would pull the median down.
        // This comes before the maze is looked at, so steps between two mazes count too if balls
        // are simulated in them.
        if (_world && _world->lastStep().bodies > 0) recorder->_physicsMs.push_back(_world->lastStep().cpuMs);
        const double now = _scene->time().fixedTime;

        // Must run before Finish can: Finish replaces _pending and adds a new record, while this
        // one writes to the last record in the list.
        ResolvePerfect(now);
        Maze& maze = *_gameMgr->mazes[static_cast<size_t>(_gameMgr->curMaze())];
        if (_current && _current != &maze) _current = nullptr;  // moved on without a finish (reload)
        if (!_current) {
            // The step that starts a maze returns without watching it, so the first Watch comes
            // one step later.
            if (_gameMgr->isActive() && !_gameMgr->isInTransition() && maze.IsActive()) Start(maze, now);
            return;
        }
        // An inactive maze counts as done, whatever ended it. Finish clears _current, so one maze
        // gives one record.
        if (!maze.IsActive()) {
            Finish(maze, now);
            return;
        }
        Watch(maze, now);
    }

private:
    // Takes the values that Finish later subtracts from or copies, and drops the ball positions of
    // the maze before, so that no move is measured from one maze to the next.
    void Start(Maze& maze, double now) {
        _current = &maze;
        _start = now;
        _startCount = static_cast<int32_t>(maze.ballsList.size());
        _level = _gameMgr->levelMgr->GetLevel();
        _subLevel = _gameMgr->curMaze();
        _detector = std::make_unique<WallCrossingDetector>(maze.PlacedWalls());
        _last.clear();
        _crossed.clear();
        _nextTrace = 0;
        _stuck = false;
        _hintsBefore = HintsAsked();
    }
    int32_t HintsAsked() const { return _hintButton ? _hintButton->hintsAsked() : 0; }

    void Watch(Maze& maze, double now) {
        const double t = now - _start;
        // The small tolerance keeps a sum of steps such as 0.9999999 from missing its second.
        // _nextTrace starts at 0, so the first watched step writes a line, and it is also the time
        // written: whole seconds, not the exact t.
        const bool trace = recorder->_traceFd >= 0 && t + 1e-6 >= _nextTrace;
        nlohmann::json balls = nlohmann::json::array();
        for (const Ball* ball : maze.ballsList) {
            // In the maze's frame the walls stand still, so turning the maze alone does not look
            // like a ball moving through one.
            const glm::vec3 p = maze.ToMazeFrame(ball->SimulatedPosition());
            // A ball seen for the first time only has its position stored, as there is no move to
            // test yet. After that each step tests the move from the last position and stores the
            // new one.
            auto [it, added] = _last.try_emplace(ball, p);
            if (!added) {
                // A set, so a ball that goes through several walls is counted once.
                if (_detector->Crosses(it->second, p)) _crossed.insert(ball);
                it->second = p;
            }
            if (trace) balls.push_back({p.x, p.y, p.z});
        }
        if (trace) {
            recorder->TraceLine(
                nlohmann::json{
                    {"level", _level}, {"subLevel", _subLevel}, {"t", _nextTrace}, {"balls", balls}}
                    .dump() +
                '\n');
            _nextTrace += 1;
        }
        if (t >= recorder->_options.stuckSeconds) {
            // Only noted here; the record is written by Finish, on a step that finds the maze
            // inactive.
            _stuck = true;
            maze.Abandon();
        }
    }

    void Finish(Maze& maze, double now) {
        PlayRecorder::SubLevel record;
        record.subLevel = _subLevel;
        record.seconds = now - _start;
        // Counts the balls missing from the list: 100 at the start and 3 left give 97.
        record.exited = _startCount - static_cast<int32_t>(maze.ballsList.size());
        record.wallCrossings = static_cast<int32_t>(_crossed.size());
        record.stuck = _stuck;
        record.hints = HintsAsked() - _hintsBefore;
        auto& levels = recorder->_levels;
        // The mazes of a level share one entry, and a new one is opened when the level number
        // changes. Its score stays 0 until ResolvePerfect runs.
        if (levels.empty() || levels.back().level != _level) levels.push_back({_level, 0, {}});
        levels.back().subLevels.push_back(record);
        _pending =
            Pending{now + kPerfectCheckDelay, _gameMgr->perfectCount(), _subLevel == GameMgr::kMazeCount - 1};
        _current = nullptr;
        engine::LogInfo(
            "level " + std::to_string(_level) + " maze " + std::to_string(_subLevel) + ": " +
            std::to_string(record.seconds) + " s, " + std::to_string(record.exited) + " out" +
            (record.stuck ? ", stuck" : "") +
            (record.wallCrossings ? ", " + std::to_string(record.wallCrossings) + " through walls" : ""));
    }

    // Compares the count of perfect mazes with the one noted at the finish: 4 then and 5 now means
    // this maze was perfect. The score is overwritten after each maze, so the level ends with the
    // value read after its last one.
    void ResolvePerfect(double now) {
        if (!_pending || now < _pending->at) return;
        auto& level = recorder->_levels.back();
        level.subLevels.back().perfect = _gameMgr->perfectCount() > _pending->perfectsBefore;
        level.score = _gameMgr->levelMgr->GetScore();
        const bool last = _pending->lastOfLevel;
        _pending.reset();
        // With lastLevel 5, only the last maze of level 5 or a later one ends the run; without
        // lastLevel this never does.
        if (last && recorder->_options.lastLevel && level.level >= *recorder->_options.lastLevel)
            recorder->_finished = true;
    }

    struct Pending {
        double at;
        int32_t perfectsBefore;
        bool lastOfLevel;
    };

    engine::Scene* _scene;
    GameMgr* _gameMgr = nullptr;
    engine::PhysicsWorld* _world = nullptr;
    Maze* _current = nullptr;
    double _start = 0;
    int32_t _startCount = 0;
    int32_t _level = 0;
    int32_t _subLevel = 0;
    bool _stuck = false;
    HintButton* _hintButton = nullptr;
    int32_t _hintsBefore = 0;
    double _nextTrace = 0;
    std::optional<Pending> _pending;
    std::unique_ptr<WallCrossingDetector> _detector;
    // The pointers here and in _crossed serve as keys only and are never dereferenced.
    std::unordered_map<const Ball*, glm::vec3> _last;
    std::unordered_set<const Ball*> _crossed;
};

PlayRecorder::PlayRecorder(Options options) : _options(std::move(options)) {
    if (_options.tracePath.empty()) return;
    std::string why;
    const std::optional<std::filesystem::path> target = engine::ResolveOutputPath(_options.tracePath, why);
    // A failure is kept in _error and not thrown, which makes finished() true from the start.
    if (!target) {
        _error = "cannot write the ball trace: " + why;
        return;
    }
    _tracePath = target->string();
    // An earlier trace of the same name is emptied, and the descriptor is not passed on to
    // programs the process may start.
    _traceFd = ::open(_tracePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_traceFd < 0) _error = "cannot write the ball trace " + _tracePath + ": " + std::strerror(errno);
}

PlayRecorder::~PlayRecorder() {
    if (_traceFd >= 0) ::close(_traceFd);
}

// Each line goes to the file at once (readable while the game runs); a short write is carried on.
void PlayRecorder::TraceLine(const std::string& line) {
    std::string_view rest = line;
    while (!rest.empty() && _traceFd >= 0) {
        const ssize_t written = ::write(_traceFd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk. The message is built
        // before the close, which could change errno.
        if (written <= 0) {
            _error = "cannot write the ball trace " + _tracePath + ": " +
                     std::strerror(written == 0 ? ENOSPC : errno);
            ::close(_traceFd);
            // Stops all later trace lines and keeps the destructor from closing the descriptor a
            // second time.
            _traceFd = -1;
            return;
        }
        rest.remove_prefix(static_cast<size_t>(written));
    }
}

bool PlayRecorder::CloseTrace(std::string& error) {
    if (_traceFd >= 0) {
        // Closing can bring up a write error that came late. An earlier error is kept, as it is
        // the first cause.
        if (::close(_traceFd) != 0 && _error.empty())
            _error = "cannot write the ball trace " + _tracePath + ": " + std::strerror(errno);
        _traceFd = -1;
    }
    error = _error;
    return _error.empty();
}

void PlayRecorder::Attach(engine::Scene& scene) {
    scene.System<engine::PhysicsWorld>();  // the recorder must run after it
    scene.System<PlayRecorderSystem>().recorder = this;
}

double PlayRecorder::PhysicsMedianMs() const {
    return Percentile(_physicsMs, 0.5);
}
double PlayRecorder::PhysicsP99Ms() const {
    return Percentile(_physicsMs, 0.99);
}

std::string PlayRecorder::ReportJson() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const Level& level : _levels) {
        nlohmann::json subLevels = nlohmann::json::array();
        // Times are rounded to hundredths of a second, so 12.3456 is written as 12.35.
        for (const SubLevel& s : level.subLevels)
            subLevels.push_back({{"subLevel", s.subLevel},
                                 {"seconds", std::round(s.seconds * 100) / 100},
                                 {"exited", s.exited},
                                 {"perfect", s.perfect},
                                 {"wallCrossings", s.wallCrossings},
                                 {"stuck", s.stuck},
                                 {"hints", s.hints}});
        levels.push_back({{"level", level.level}, {"score", level.score}, {"subLevels", subLevels}});
    }
    const nlohmann::json report{{"levels", levels},
                                {"physicsMs",
                                 {{"median", std::round(PhysicsMedianMs() * 1000) / 1000},
                                  {"p99", std::round(PhysicsP99Ms() * 1000) / 1000}}}};
    return report.dump();
}

bool PlayRecorder::WriteReport(const std::string& path, std::string& error) const {
    return engine::WriteFileAtomically(path, ReportJson() + "\n", error);
}

}  // namespace spinfall
