// Runs the game's binary the way a user does and checks what it says, what it leaves on the disk and
// its exit code.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Settings.h"

namespace spinfall {
namespace {

namespace fs = std::filesystem;

// What Run hands back. A run that outlasts the time limit reports 124, the code of `timeout`, and
// not -1, because the shell around it still exits normally.
struct Result {
    int code = -1;       // the exit code, or -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

// Reads the raw bytes. A file that cannot be opened gives an empty string, so callers that care
// whether it exists must check that themselves.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Gives each test a temporary folder of its own, so no stored progress passes from one test to
// another. The data folder inside it is not created here: unless a test makes it, its presence
// afterwards shows that the game started.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "spinfall-cli-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so `pattern` holds the real folder name only after
        // this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs `prefix spinfall --data-dir <temp> args` through the shell; `prefix` may set up the
    // environment (`env -u DISPLAY`, `ulimit -f 16;`).
    Result Run(const std::string& args, const std::string& prefix = "") const {
        const fs::path out = _dir / "output.txt";
        // The shell splits this line, which lets one string carry several arguments and lets ''
        // stand for an empty one; paths put into it must therefore hold no spaces. The prefix
        // comes before `timeout`, so an environment or limit that it sets reaches the game as
        // well.
        const std::string command = prefix + " timeout 120 " SPINFALL_BINARY " --data-dir " +
                                    Data().string() + " " + args + " >" + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        Result result;
        // std::system returns a wait status, not an exit code, so it has to be unpacked first.
        if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
        result.output = ReadFile(out);
        // Removed once read, so that a test that lists the folder finds only its own files and the
        // game's.
        fs::remove(out);
        return result;
    }
    fs::path Data() const { return _dir / "data"; }
    bool HasDisplay() const { return std::getenv("DISPLAY") != nullptr; }

    fs::path _dir;
};

// Each row must fail before anything happens: a non-zero code, the reason in the output, no maze
// printed, no file made and no data folder. The last check is what tells a refusal at the command
// line from a game that started and then failed.
TEST_F(CommandLineTest, BadOrConflictingOptionsAreRefusedWithTheReason) {
    struct Case {
        const char* args;
        const char* says;
    };
    // `says` needs to be only a part of the output. The number rows probe just outside the limits
    // (0 frames, level 100001) and forms that a lenient parser might take in part, such as 5x and
    // 1e3.
    const Case cases[] = {
        {"--frames 0", "0 is not in the range 1 to 2147483647"},
        {"--level abc", "'abc' is not a whole number"},
        {"--level 1e3", "'1e3' is not a whole number"},
        {"--level 100001", "not in the range 1 to 100000"},
        {"--headless --screenshot OUT.png", "--headless and --screenshot cannot be used together"},
        {"--dump-maze 1 0 --maze-svg 1 0 OUT.svg", "--dump-maze and --maze-svg cannot be used together"},
        {"--maze-svg 1 0 OUT.svg --headless", "--maze-svg and --headless cannot be used together"},
        {"--dump-maze 1 0 --level 3", "--dump-maze and --level cannot be used together"},
        {"--maze-svg 5x 0 OUT.svg", "must be whole numbers"},
        {"--maze-svg 1e3 0 OUT.svg", "must be whole numbers"},
        {"--dump-maze 5x 0", "--dump-maze"},
        {"--sandbox --level 2", "--sandbox and --level cannot be used together"},
        {"--autoplay --input OUT.jsonl", "--autoplay and --input cannot be used together"},
        {"--dump-maze 1 0 --window-size 100x100", "--dump-maze and --window-size cannot be used together"},
        {"--dump-maze 1 0 --region eea", "--dump-maze and --region cannot be used together"},
        {"--maze-svg 1 0 OUT.svg --screen finish", "--maze-svg and --screen cannot be used together"},
        {"--headless --window-size 100x100", "--headless and --window-size cannot be used together"},
        {"--headless --dev", "--headless and --dev cannot be used together"},
        {"--sandbox --screen finish", "--sandbox and --screen cannot be used together"},
        {"--sandbox --report OUT.json", "--sandbox and --report cannot be used together"},
        {"--sandbox --ball-trace OUT.jsonl", "--sandbox and --ball-trace cannot be used together"},
        {"--sandbox --region eea", "--sandbox and --region cannot be used together"},
        {"--headless --report ''", "a file or folder name is needed"},
        {"--headless --ball-trace ''", "a file or folder name is needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string args = c.args;
        // A placeholder becomes a path in the temporary folder, so a run that wrongly wrote its
        // file would leave it where the check below looks. A row holds at most one placeholder.
        for (const char* name : {"OUT.png", "OUT.svg", "OUT.jsonl", "OUT.json"})
            if (const size_t at = args.find(name); at != std::string::npos)
                args.replace(at, std::string(name).size(), (_dir / name).string());
        const Result result = Run(args);
        EXPECT_NE(result.code, 0);
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("\"pieces\""), std::string::npos) << "no maze is printed";
        for (const char* name : {"OUT.png", "OUT.svg", "OUT.jsonl", "OUT.json"})
            EXPECT_FALSE(fs::exists(_dir / name)) << "no file is written";
        EXPECT_FALSE(fs::exists(Data())) << "the game did not start";
    }
}

// The stored level is 50 while level 1 is played, so progress written by mistake would show as a
// changed number. The best score starts at 0 and must rise, which shows that the run did save
// something.
TEST_F(CommandLineTest, ALevelRunKeepsTheStoredProgressAndCountsTheBestScore) {
    fs::create_directories(Data());
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(Data() / "settings.ini") << "Level=50\nBestScore=0\n";
    // 3000 frames of autoplay finish level 1.
    const Result chosen = Run("--headless --autoplay --level 1 --frames 3000");
    ASSERT_EQ(chosen.code, 0) << chosen.output;
    const engine::ParsedSettings afterChosen = engine::ParseSettingsText(ReadFile(Data() / "settings.ini"));
    EXPECT_EQ(afterChosen.values.at("Level"), 50);
    EXPECT_GT(afterChosen.values.at("BestScore"), 0);

    // The same play from the stored level does move the progress on.
    std::ofstream(Data() / "settings.ini") << "Level=1\n";
    // This also proves the first half: the same number of frames does finish level 1 and stores 2,
    // so the 50 above did not survive merely because no level was completed.
    ASSERT_EQ(Run("--headless --autoplay --frames 3000").code, 0);
    EXPECT_EQ(engine::ParseSettingsText(ReadFile(Data() / "settings.ini")).values.at("Level"), 2);
}

TEST_F(CommandLineTest, WithoutADisplayTheGameSaysSoInsteadOfRunningUnseen) {
    // Both variables are removed, since either one could lead the game to a display.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const Result windowed = Run("", noDisplay);
    EXPECT_EQ(windowed.code, 1) << windowed.output;  // not 124: timeout's code for a run that went on
    EXPECT_NE(windowed.output.find("needs a display (try --headless)"), std::string::npos) << windowed.output;

    // Here DISPLAY is set but names a server that is not expected to exist, so a check for the
    // variable alone would not be enough. Only the exit code is tested, not the wording.
    const Result dead = Run("", "env DISPLAY=:4095");
    EXPECT_EQ(dead.code, 1) << dead.output;

    // A frame budget only wants frames, which off-screen rendering gives.
    const Result budget = Run("--frames 3", noDisplay);
    // Only the absence of the message is checked; the exit code of this run is left open.
    EXPECT_EQ(budget.output.find("needs a display"), std::string::npos) << budget.output;
}

// Runs the same command twice, first with room on the disk and then under a size limit. The
// success line must appear exactly once in the first run and not at all in the second, which must
// also leave no picture behind.
TEST_F(CommandLineTest, ScreenshotIsWrittenWholeOrTheRunFails) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (the tests run under xvfb-run)";
    const fs::path shot = _dir / "shot.png";
    const Result written = Run("--frames 3 --screenshot " + shot.string());
    EXPECT_EQ(written.code, 0) << written.output;
    EXPECT_EQ(Count(written.output, "screenshot written"), 1) << written.output;
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");

    // A file size limit makes the disk "full" after 16 KiB (SIGXFSZ ignored so that the write fails).
    fs::remove(shot);
    // An ignored signal stays ignored in the programs that the shell starts, so the game sees a
    // failed write instead of being killed. The limit also applies to the captured output, whose
    // messages must fit within it.
    const Result full = Run("--frames 3 --screenshot " + shot.string(), "trap \"\" XFSZ; ulimit -f 16;");
    EXPECT_NE(full.code, 0) << full.output;
    EXPECT_EQ(Count(full.output, "cannot write the screenshot"), 1) << full.output;
    EXPECT_EQ(full.output.find("screenshot written"), std::string::npos) << full.output;
    EXPECT_FALSE(fs::exists(shot));
    // A failed write must not leave a half-written temporary file beside the target either.
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// Every file that a run writes on request, over every kind of name it may be given: a regular file
// is replaced whole, a new name created, a symbolic link's target written (the link stays); a device
// or a folder is refused and left as it was; a missing folder fails before the first frame; a full
// disk fails the run and leaves the old file whole.
TEST_F(CommandLineTest, EveryWriterWritesOnlyWhereItBelongs) {
    // One way of making the game write a file. Each row is tried against every kind of target
    // below: 4 writers and 7 targets make 28 runs, or 21 when there is no display for the
    // screenshot.
    struct Writer {
        const char* name;
        const char* args;  // FILE is replaced by the output's name
        bool windowed;     // needs a display
        bool whole;        // written at once, so a failure leaves the old file
    };
    const Writer writers[] = {
        {"report", "--headless --region other --frames 120 --report FILE", false, true},
        {"ball trace", "--headless --region other --frames 120 --ball-trace FILE", false, false},
        {"screenshot", "--region other --frames 3 --screenshot FILE", true, true},
        {"maze picture", "--maze-svg 1 0 FILE", false, true},
    };
    // The kind decides both how the target is prepared and which extra checks follow the run.
    enum class Kind { kRegular, kNewName, kSymlink, kDevice, kFolder, kMissingFolder, kFullDisk };
    struct Case {
        const char* name;
        Kind kind;
        const char* says;  // for a refusal
    };
    // A null `says` marks a target that must be accepted; the other rows must fail with that text.
    const Case cases[] = {
        {"regular file", Kind::kRegular, nullptr},
        {"new name", Kind::kNewName, nullptr},
        {"symbolic link", Kind::kSymlink, nullptr},
        {"link to a device", Kind::kDevice, "is a character device"},
        {"folder", Kind::kFolder, "is a folder"},
        {"missing folder", Kind::kMissingFolder, "does not exist"},
        {"full disk", Kind::kFullDisk, "cannot write"},
    };
    const fs::path target = _dir / "target";
    for (const Writer& writer : writers) {
        if (writer.windowed && !HasDisplay()) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " to a " + c.name);
            // All combinations share one temporary folder, so what the last one left has to go
            // first. A leftover data folder would spoil the check that the game did not start, and
            // leftover output could pass for new.
            fs::remove_all(Data());
            fs::remove_all(target);
            fs::path file = _dir / "out";
            // remove_all deletes a symbolic link itself and does not follow it, so the device
            // behind the link of an earlier case is untouched.
            fs::remove_all(file);
            std::string prefix;
            switch (c.kind) {
                case Kind::kRegular:
                    std::ofstream(file) << "old";
                    break;
                case Kind::kNewName:
                    break;
                case Kind::kSymlink:
                    std::ofstream(target) << "old";
                    fs::create_symlink(target, file);
                    break;
                case Kind::kDevice:
                    // Going through a link lets two mistakes show up afterwards: a link swapped
                    // for a regular file, and a device node replaced by one.
                    fs::create_symlink("/dev/null", file);
                    break;
                case Kind::kFolder:
                    fs::create_directory(file);
                    break;
                case Kind::kMissingFolder:
                    file = _dir / "missing" / "out";
                    break;
                case Kind::kFullDisk:
                    // The old text is written before any limit applies. In the prefix, the
                    // parentheses confine the limit to the game, so `cat` can still fill the
                    // output file; pipefail lets the game's failure through, where the code of
                    // `cat` would hide it; and the final "bash" becomes $0, leaving the rest of
                    // the command as "$@" to run.
                    std::ofstream(file) << "old";
                    // Every write of the game to a file fails; its output goes through a pipe, which
                    // the limit does not stop.
                    prefix =
                        "bash -c 'set -o pipefail; trap \"\" XFSZ; (ulimit -f 0; exec \"$@\") 2>&1 | cat' "
                        "bash";
                    break;
            }
            std::string args = writer.args;
            // 4 is the length of "FILE", which each writer's arguments contain once.
            args.replace(args.find("FILE"), 4, file.string());
            const Result result = Run(args, prefix);
            if (!c.says) {
                EXPECT_EQ(result.code, 0) << result.output;
                // For a link the new content is looked for in the file it points to; the check
                // that the link itself is still there comes after.
                const fs::path written = c.kind == Kind::kSymlink ? target : file;
                EXPECT_TRUE(fs::is_regular_file(written));
                EXPECT_NE(ReadFile(written), "old");
                if (c.kind == Kind::kSymlink) {
                    EXPECT_TRUE(fs::is_symlink(file));
                }
                continue;
            }
            EXPECT_NE(result.code, 0) << result.output;
            EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
            // A refused or failed run must not also claim success.
            EXPECT_EQ(result.output.find("written"), std::string::npos) << result.output;
            // Run with enough rights, a writer that renames its file into place could replace the
            // device itself, which would harm the whole machine.
            EXPECT_TRUE(fs::is_character_file("/dev/null"));
            if (c.kind == Kind::kDevice) {
                EXPECT_TRUE(fs::is_symlink(file));
            }
            if (c.kind == Kind::kFolder) {
                EXPECT_TRUE(fs::is_directory(file));
            }
            if (c.kind == Kind::kMissingFolder) {
                EXPECT_FALSE(fs::exists(Data())) << "the game started";
            }
            // The ball trace is left out: it is not written at once, so its old content may
            // already be gone when the writing fails.
            if (c.kind == Kind::kFullDisk && writer.whole) {
                EXPECT_EQ(ReadFile(file), "old");
            }
            for (const auto& entry : fs::directory_iterator(_dir))
                EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
        }
    }
}

// A run played from a script, recorded, and the recording replayed: the same mazes, the same balls
// out at the same times. Recording the replay gives the same file back.
TEST_F(CommandLineTest, ARecordedRunReplaysToTheSameReport) {
    // A finger circling the centre, lifted for a pause by Escape and a tap on "Resume", then again.
    std::string script;
    // Adds one drag to the script: a press at `from`, moves 30 times a second, and a release 0.05
    // s after `to`. The angle is 2.6 radians per second of script time, so a full turn takes about
    // 2.4 s. At t = 0.5 the angle is 1.3, which puts the finger near x = 0.21, y = 0.45.
    const auto circle = [&](double from, double to) {
        const char* type = "down";
        for (double t = from; t <= to; t += 1.0 / 30) {
            const double a = t * 2.6;
            script += "{\"t\":" + std::to_string(t) + ",\"type\":\"" + type +
                      "\",\"x\":" + std::to_string(0.5 - 0.3 * std::sin(a)) +
                      ",\"y\":" + std::to_string(0.5 - 0.17 * std::cos(a)) + "}\n";
            // Only the first event of a drag is a press, which the count of presses at the end
            // relies on.
            type = "move";
        }
        script += "{\"t\":" + std::to_string(to + 0.05) + ",\"type\":\"up\",\"x\":0.5,\"y\":0.3}\n";
    };
    circle(0.5, 5);
    // The times keep rising through the script: the first drag lets go at 5.05, the pause comes at
    // 5.5, the tap at 6 and the second drag at 6.5.
    script +=
        "{\"t\":5.5,\"type\":\"key\",\"key\":\"Escape\"}\n{\"t\":6,\"type\":\"tap\",\"button\":\"resume\"}\n";
    circle(6.5, 21);
    std::ofstream(_dir / "script.jsonl") << script;
    // Both runs take the same options and differ only in their files. Naming the level keeps the
    // start the same, although the second run finds the data folder that the first one left.
    const std::string common = " --headless --region other --level 2 --frames 1300";
    const Result played =
        Run("--input " + (_dir / "script.jsonl").string() + " --record-input " +
            (_dir / "recorded.jsonl").string() + " --report " + (_dir / "a.json").string() + common);
    ASSERT_EQ(played.code, 0) << played.output;
    // The replay is itself recorded, so the recording can be tested for stability as well as the
    // play.
    const Result replayed =
        Run("--input " + (_dir / "recorded.jsonl").string() + " --record-input " +
            (_dir / "again.jsonl").string() + " --report " + (_dir / "b.json").string() + common);
    ASSERT_EQ(replayed.code, 0) << replayed.output;

    // Keeps the report up to "physicsMs"; what follows is left out of the comparison. Without that
    // key the whole text is compared.
    const auto levels = [](const std::string& report) {
        return report.substr(0, report.find("\"physicsMs\""));
    };
    const std::string first = levels(ReadFile(_dir / "a.json")), second = levels(ReadFile(_dir / "b.json"));
    // Without this check, two runs in which nothing happened would also match.
    EXPECT_NE(first.find("\"exited\""), std::string::npos) << "a maze was played to its end: " << first;
    EXPECT_EQ(first, second);
    const std::string recorded = ReadFile(_dir / "recorded.jsonl");
    EXPECT_EQ(Count(recorded, "\"key\":\"Escape\""), 1);
    // The two drags give one press each, and the scripted tap is recorded as a press too: 2 + 1 =
    // 3.
    EXPECT_EQ(Count(recorded, "\"type\":\"down\""), 3) << "the circle and the tap on resume";
    // Compared byte for byte, so times and positions must survive being written and read back
    // without drifting.
    EXPECT_EQ(recorded, ReadFile(_dir / "again.jsonl"));
}

TEST_F(CommandLineTest, AScriptThatCannotPlayStopsTheRunAndSaysWhy) {
    struct Case {
        const char* script;
        int code;
        const char* says;
    };
    // The code tells the two kinds of failure apart. 2 means that the script could not be read as
    // one, and the message counts lines from 1; 1 means that it was well formed but asked for
    // something the game could not do, here a tap on a button that is not on the screen.
    const Case cases[] = {
        {R"({"t":1,"type":"tap","button":"resume"})", 1, "no button \"resume\" is shown"},
        {R"({"t":1,"type":"down","x":2,"y":0.5})", 2, "line 1: \"x\" must be a number from 0 to 1"},
        {"{\"t\":1,\"type\":\"key\",\"key\":\"Escape\"}\nnot json", 2, "line 2: not a JSON object"},
        {R"({"t":1,"type":"swipe"})", 2, "unknown type \"swipe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(_dir / "script.jsonl") << c.script;
        // No frame count is given, so the script error itself has to end the run: one that went on
        // until the time limit would return 124 and match neither code.
        const Result result = Run("--headless --region other --input " + (_dir / "script.jsonl").string());
        EXPECT_EQ(result.code, c.code) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
    // A script that does not exist counts with the unreadable ones and gives 2.
    const Result missing = Run("--headless --input " + (_dir / "missing.jsonl").string());
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace spinfall
