/*
 * Tests how integer settings are loaded, changed and saved, first on real files and then in
 * memory. The file tests work in a fresh temporary folder: they write settings.ini by hand or
 * through one FileSettings, then open another instance on the folder, or parse the raw file, to
 * see what reached the disk. Where two games save at once, forked child processes share the folder
 * and report through their exit status. LogCapture takes over the log sink, so a test can also
 * check how often a fault is reported. The last tests use MemorySettings, which counts its saves,
 * and pass the time by Tick, so delays are checked without waiting.
 */
#include "engine/storage/Settings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Collects what is logged while it is alive.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object must outlive its installation. The
    // counters are declared before _old and so are already zero when SetLogSink runs in its
    // initialiser. Any level other than warning or error is counted as info.
    LogCapture()
        : _old(SetLogSink([this](LogLevel level, const std::string& message) {
              (level == LogLevel::kWarning ? _warnings : level == LogLevel::kError ? _errors : _infos)++;
              _text += message + "\n";
          })) {}
    // Puts the previous sink back. Nested captures must therefore end in reverse order, which
    // block scope gives.
    ~LogCapture() { SetLogSink(std::move(_old)); }
    int Warnings() const { return _warnings; }
    int Errors() const { return _errors; }
    int Lines() const { return _infos + _warnings + _errors; }
    const std::string& Text() const { return _text; }

private:
    int _infos = 0;
    int _warnings = 0;
    int _errors = 0;
    std::string _text;
    LogSink _old;
};

// Returns the bytes unchanged, including NUL and \r\n, so that files can be compared exactly. A
// file that cannot be opened gives an empty string, not a failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which closes the file, so the
// content is in place when the function returns.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // afterwards that string is the folder's real path.
        std::string pattern = (fs::temp_directory_path() / "spinfall-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Some tests take the write permission from the folder, and its entries could not be
        // deleted without it. Errors go into ec, so that cleaning up does not throw.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }
    fs::path Ini() const { return _dir / "settings.ini"; }

    fs::path _dir;
};

TEST_F(FileSettingsTest, ValuesSurviveIntoTheNextInstance) {
    {
        FileSettings settings(_dir);
        settings.SetInt("Level", 7);
        settings.SetInt("BestScore", 1234);
        // The two ends of the int32 range must survive being written as text and parsed again.
        settings.SetInt("Min", std::numeric_limits<int32_t>::min());
        settings.SetInt("Max", std::numeric_limits<int32_t>::max());
        // No Flush: destruction saves what is pending.
    }
    EXPECT_FALSE(fs::exists(_dir / "settings.ini.tmp"));
    FileSettings reread(_dir);
    EXPECT_EQ(reread.GetInt("Level", 1), 7);
    EXPECT_EQ(reread.GetInt("BestScore", 0), 1234);
    EXPECT_EQ(reread.GetInt("Min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reread.GetInt("Max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reread.GetInt("Missing", 42), 42);
    EXPECT_FALSE(reread.HasKey("Missing"));
    EXPECT_FALSE(reread.HasUnsavedChanges());
}

TEST_F(FileSettingsTest, MissingFileMeansDefaultsSilently) {
    LogCapture log;
    // None of these three folders exists. Loading must accept that without a log line, and the
    // first save must create them all.
    FileSettings settings(_dir / "not" / "yet" / "created");
    EXPECT_EQ(settings.GetInt("Level", 1), 1);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
    settings.SetInt("Level", 2);
    settings.Flush();
    EXPECT_EQ(FileSettings(_dir / "not" / "yet" / "created").GetInt("Level", 1), 2);
}

TEST_F(FileSettingsTest, BadLinesAreSkippedGoodOnesKeptAndTheFileCopiedAside) {
    struct Case {
        const char* name;
        std::string badLine;
    };
    // Each line must be dropped without harming its neighbours. 2147483648 is one above the
    // largest int32, and for the repeated key the first value, 50, wins over 4. Strings with a NUL
    // are built with an explicit length, since the constructor would otherwise stop at the NUL:
    // "Co", NUL and "ins=3" make 2 + 1 + 5 = 8. Two literals are split because a hex escape would
    // swallow a following E or C as another digit.
    const Case cases[] = {
        {"no equals sign", "Coins 3"},
        {"value above int32", "Coins=2147483648"},
        {"value below int32", "Coins=-2147483649"},
        {"value past 64 bits", "Coins=123456789012345678901234567890"},
        {"not a number", "Coins=three"},
        {"trailing junk", "Coins=3x"},
        {"empty value", "Coins="},
        {"bad key", "Co ins=3"},
        {"repeated key", "Level=4"},
        {"NUL byte in the key", std::string("Co\0ins=3", 8)},
        {"NUL byte after the value", std::string("Coins=3\0", 8)},
        {"binary junk", std::string("\x7f"
                                    "ELF\x00\x01\x02\xff\xfe",
                                    9)},
        {"byte-order mark inside the file",
         "\xEF\xBB\xBF"
         "Coins=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new folder, the settings.ini.bad of the case before would take the name that
        // this case checks.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        const std::string content = "Level=50\n" + c.badLine + "\nBestScore=9\n";
        WriteFile(Ini(), content);

        LogCapture log;
        {
            FileSettings settings(_dir);
            EXPECT_EQ(settings.GetInt("Level", 1), 50);
            EXPECT_EQ(settings.GetInt("BestScore", 0), 9);
            EXPECT_FALSE(settings.HasKey("Coins"));
            EXPECT_EQ(log.Warnings(), 1) << log.Text();
            EXPECT_NE(log.Text().find("line 2"), std::string::npos) << log.Text();
        }
        // The copy holds the original bytes, bad line included, so nothing the player had is lost
        // by the rewrite.
        EXPECT_EQ(ReadFile(_dir / "settings.ini.bad"), content);
        // The damaged file has been rewritten with the good values; the next start is quiet.
        FileSettings reread(_dir);
        EXPECT_EQ(reread.GetInt("Level", 1), 50);
        EXPECT_EQ(reread.GetInt("BestScore", 0), 9);
        EXPECT_EQ(log.Warnings(), 1) << log.Text();
        // A second copy would mean that the rewritten file was again taken for damaged.
        EXPECT_FALSE(fs::exists(_dir / "settings.ini.bad.2"));
    }
}

TEST_F(FileSettingsTest, LeadingByteOrderMarkIsNotDamage) {
    // The same three bytes that are damage further down are accepted at the very start, and so are
    // \r\n line ends.
    WriteFile(Ini(), "\xEF\xBB\xBFLevel=50\r\nBestScore=9\r\n");
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(settings.GetInt("Level", 1), 50);
    EXPECT_EQ(settings.GetInt("BestScore", 0), 9);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
    EXPECT_FALSE(fs::exists(_dir / "settings.ini.bad"));
}

TEST_F(FileSettingsTest, KeptBadFilesAreNeverReplaced) {
    // A damaged file is copied aside, an unreadable one (here a folder) moved aside; both take the
    // first free name, even past a hundred older ones.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "moved aside" : "copied aside");
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Occupies the plain name and the numbers 2 to 100, a hundred files in all, so the first
        // free name is settings.ini.bad.101.
        WriteFile(_dir / "settings.ini.bad", "old 1");
        for (int n = 2; n <= 100; ++n)
            WriteFile(_dir / ("settings.ini.bad." + std::to_string(n)), "old " + std::to_string(n));
        if (unreadable) {
            fs::create_directories(Ini());
        } else {
            WriteFile(Ini(), "junk\n");
        }
        LogCapture log;
        FileSettings settings(_dir);
        EXPECT_EQ(ReadFile(_dir / "settings.ini.bad"), "old 1");
        for (int n = 2; n <= 100; ++n)
            EXPECT_EQ(ReadFile(_dir / ("settings.ini.bad." + std::to_string(n))), "old " + std::to_string(n));
        const fs::path newest = _dir / "settings.ini.bad.101";
        if (unreadable) {
            EXPECT_TRUE(fs::is_directory(newest));
        } else {
            EXPECT_EQ(ReadFile(newest), "junk\n");
        }
        EXPECT_NE(log.Text().find(newest.string()), std::string::npos) << log.Text();
    }
}

TEST_F(FileSettingsTest, UnreadableFileMeansDefaults) {
    fs::create_directories(Ini());  // a folder where the file should be cannot be read as one
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(settings.GetInt("Level", 1), 1);
    EXPECT_EQ(log.Warnings(), 1) << log.Text();
    // Saving must work again after the failed load, which needs the folder out of the way of
    // settings.ini.
    settings.SetInt("Level", 3);
    settings.Flush();
    EXPECT_EQ(FileSettings(_dir).GetInt("Level", 1), 3);
}

TEST_F(FileSettingsTest, CrashBetweenWriteAndRenameLeavesTheOldValues) {
    WriteFile(Ini(), "Level=3\n");
    // Stands for a save that stopped before its rename. The value 9 must not be picked up, since
    // nothing shows that such a file is complete.
    WriteFile(_dir / "settings.ini.tmp", "Level=9\n");
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(settings.GetInt("Level", 1), 3);
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_FALSE(fs::exists(_dir / "settings.ini.tmp"));
}

TEST_F(FileSettingsTest, OnlyTemporaryFilesOfEndedGamesAreRemoved) {
    // This child only sleeps, so its process id belongs to a running process until the test kills
    // it.
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // An exited child keeps its process id until it is waited for. Only after this call does the
    // id stand for no process.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

    const auto tmp = [&](const std::string& suffix) { return _dir / ("settings.ini.tmp" + suffix); };
    WriteFile(Ini(), "Level=3\n");
    for (const std::string& suffix : {std::string(), "." + std::to_string(ended), "." + std::to_string(live),
                                      "." + std::to_string(::getpid())})
        WriteFile(tmp(suffix), "Level=9\n");
    {
        FileSettings settings(_dir);
        EXPECT_EQ(settings.GetInt("Level", 1), 3);
    }
    EXPECT_FALSE(fs::exists(tmp("")));
    EXPECT_FALSE(fs::exists(tmp("." + std::to_string(ended))));
    // A file with this process's own id goes too, unlike the one of the other running process.
    EXPECT_FALSE(fs::exists(tmp("." + std::to_string(::getpid()))));
    EXPECT_TRUE(fs::exists(tmp("." + std::to_string(live)))) << "another game's file in the middle of a save";
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
}

TEST_F(FileSettingsTest, TwoGamesOnOneFolderNeverBreakEachOthersSaves) {
    // Each game starts again and again (a start used to delete the other's temporary file) and saves.
    const auto game = [&](const std::string& key) {
        // The parent gets the child's id and returns. The child goes on below and must leave by
        // _exit: returning would let it run the rest of the test a second time, and TearDown would
        // delete the folder under the other game.
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        LogCapture log;
        for (int i = 0; i < 200; ++i) {
            // A new instance in every round repeats the load and its clearing of temporary files
            // 200 times while the other game is saving.
            FileSettings settings(_dir);
            settings.SetInt(key, i);
            settings.Flush();
        }
        // Expectations in the child would only mark its own copy of the test's memory, so the
        // result travels as the exit status and the log text goes to stderr.
        if (log.Errors() == 0 && log.Warnings() == 0) ::_exit(0);
        std::fprintf(stderr, "%s: %s\n", key.c_str(), log.Text().c_str());
        ::_exit(1);
    };
    const pid_t first = game("First");
    const pid_t second = game("Second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or the file was damaged";
    }
    const ParsedSettings onDisk = ParseSettingsText(ReadFile(Ini()));
    EXPECT_TRUE(onDisk.problems.empty());
    EXPECT_FALSE(onDisk.values.empty());
}

TEST_F(FileSettingsTest, ASaveKeepsWhatAnotherGameStoredSinceThisOneLoaded) {
    WriteFile(Ini(), "BestScore=5\nLevel=1\n");
    FileSettings progress(_dir);
    // Both instances must load before either saves; otherwise neither would hold an outdated
    // value.
    FileSettings scores(_dir);  // loaded Level=1, and never changes it
    progress.SetInt("Level", 2);
    progress.Flush();
    // Only BestScore was changed here, so this save must leave Level at 2 on disk. Writing out all
    // of this instance's memory would put it back to 1.
    scores.SetInt("BestScore", 700);
    scores.Flush();
    // The same the other way round: progress still remembers BestScore=5, but the 700 on disk must
    // stay.
    progress.SetInt("Consent", 1);
    progress.Flush();
    EXPECT_EQ(ParseSettingsText(ReadFile(Ini())).values,
              (Settings::Values{{"BestScore", 700}, {"Consent", 1}, {"Level", 2}}));
    // Each game's memory keeps what it loaded or set itself.
    EXPECT_EQ(scores.GetInt("Level", 0), 1);
}

TEST_F(FileSettingsTest, TwoGamesSavingTogetherLoseNoUpdate) {
    // Two games, each started once: one moves Level on (saved at once), the other raises BestScore
    // (saved by Flush, as the frame loop does). The file is sampled meanwhile; a value lower than in
    // the sample before is an update that the other game's save wrote over.
    constexpr int kSaves = 300;
    const auto game = [&](const char* key, bool immediate) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        LogCapture log;
        FileSettings settings(_dir);
        if (immediate) settings.SetImmediateKeys({key});
        // Counts up from 1, because the sampler reads a missing key as 0. As each key has one
        // writer that only raises it, a drop can only come from the other game's save.
        for (int i = 1; i <= kSaves; ++i) {
            settings.SetInt(key, i);
            // For the immediate key SetInt has already saved, so this finds nothing pending; for
            // the other key it is the save itself.
            settings.Flush();
        }
        ::_exit(log.Errors() == 0 ? 0 : 1);
    };
    const pid_t progress = game("Level", true);
    const pid_t scores = game("BestScore", false);
    ASSERT_GT(progress, 0);
    ASSERT_GT(scores, 0);

    int lostUpdates = 0, samples = 0;
    // Both maps start at 0 for a key not seen yet, so the first sample cannot count as a loss.
    std::map<std::string, int32_t> last, highest;
    const auto sample = [&] {
        const ParsedSettings onDisk = ParseSettingsText(ReadFile(Ini()));
        // Also checks that a reader never meets a half-written file, whatever moment it picks.
        EXPECT_TRUE(onDisk.problems.empty());
        for (const char* key : {"Level", "BestScore"}) {
            const auto it = onDisk.values.find(key);
            // A key that disappears counts as lost as well: after 40, a missing key reads as 0,
            // and 0 < 40.
            const int32_t value = it == onDisk.values.end() ? 0 : it->second;
            if (value < last[key]) ++lostUpdates;
            last[key] = value;
            highest[key] = std::max(highest[key], value);
        }
        ++samples;
    };
    int running = 2;
    while (running > 0) {
        sample();
        for (const pid_t pid : {progress, scores}) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs, its id once when it has ended,
            // and -1 afterwards. So each child lowers the count once, and sampling never blocks.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                --running;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
            }
        }
    }
    // The children may have saved after the last sample in the loop. This one sees the final
    // values, which the checks of the highest values rely on.
    sample();
    EXPECT_EQ(lostUpdates, 0) << "over " << samples << " samples";
    EXPECT_EQ(highest["Level"], kSaves);
    EXPECT_EQ(highest["BestScore"], kSaves);
    EXPECT_EQ(ParseSettingsText(ReadFile(Ini())).values,
              (Settings::Values{{"BestScore", kSaves}, {"Level", kSaves}}));
}

TEST_F(FileSettingsTest, ImmediateKeysReachTheDiskInsideSetInt) {
    FileSettings settings(_dir);
    settings.SetImmediateKeys({"Level"});
    // Sets the clock. With no later Tick the delay cannot run out, so BestScore stays pending
    // until the immediate key is set.
    settings.Tick(100.0);
    settings.SetInt("BestScore", 10);
    EXPECT_FALSE(fs::exists(Ini()));

    settings.SetInt("Level", 4);  // also carries the pending BestScore
    // Reads through a second instance while the first is still alive, so neither its memory nor
    // its destructor can supply the values.
    FileSettings onDisk(_dir);
    EXPECT_EQ(onDisk.GetInt("Level", 1), 4);
    EXPECT_EQ(onDisk.GetInt("BestScore", 0), 10);
}

TEST_F(FileSettingsTest, SaveIntoAnUnwritableFolderKeepsValuesAndLogsOnce) {
    // A plain file in the middle of the path stops even root from creating the folder, which
    // permissions would not.
    WriteFile(_dir / "blocker", "a file, so nothing can be created below it");
    LogCapture log;
    FileSettings settings(_dir / "blocker" / "data");
    settings.SetImmediateKeys({"Level"});
    settings.SetInt("Level", 6);
    settings.SetInt("Level", 7);
    settings.Flush();
    // By now two immediate changes, a Flush and a Tick past the delay have each given occasion to
    // save, yet one error in all is expected.
    settings.Tick(5.0);
    EXPECT_EQ(settings.GetInt("Level", 1), 7);
    EXPECT_TRUE(settings.HasUnsavedChanges());
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    // The error is the folder's own, not a later symptom such as a missing temporary file.
    EXPECT_NE(log.Text().find("cannot create the data folder " + (_dir / "blocker" / "data").string()),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(log.Text().find(".tmp"), std::string::npos) << log.Text();
}

// The hook that copies the folder to lasting storage (IndexedDB in a browser) runs once per save
// that reached the file: not for a value set again, not for a failed save.
TEST_F(FileSettingsTest, AfterSaveRunsOnceForEverySaveThatReachedTheFile) {
    // copies and seen are declared before settings and so are destroyed after it. The hook refers
    // to both, and the destructor of settings can still save.
    int copies = 0;
    std::string seen;
    FileSettings settings(_dir);
    settings.SetAfterSave([&] {
        ++copies;
        seen = ReadFile(Ini());
    });
    settings.SetImmediateKeys({"Level"});
    settings.SetInt("Level", 3);  // saved at once
    EXPECT_EQ(copies, 1);
    EXPECT_NE(seen.find("Level=3"), std::string::npos) << "the hook runs after the file is complete";
    settings.SetInt("Level", 3);
    settings.SetInt("Sound", 1);  // saved by the delay, or by Flush
    EXPECT_EQ(copies, 1);
    settings.Flush();
    EXPECT_EQ(copies, 2);
    settings.Flush();
    EXPECT_EQ(copies, 2);

    LogCapture log;
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
    settings.SetInt("Level", 4);
    // Root may write in spite of the permission bits, and the save would then succeed. The check
    // counts only where writing is really refused.
    if (::access(_dir.c_str(), W_OK) != 0) {
        EXPECT_EQ(copies, 2) << "a failed save copies nothing";
    }
}

TEST_F(FileSettingsTest, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    WriteFile(Ini(), "Level=3\n");
    LogCapture log;
    FileSettings settings(_dir);
    // Reading and entering the folder stay allowed, so the old file can still be read below, but
    // no new file can be created in it.
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
    settings.SetInt("Level", 8);
    settings.Flush();
    EXPECT_EQ(settings.GetInt("Level", 1), 8);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(ReadFile(Ini()), "Level=3\n");
}

TEST(SettingsTest, ChangesAreSavedAboutOneSecondLaterOrOnFlush) {
    MemorySettings settings;
    settings.SetImmediateKeys({"Level"});
    settings.Tick(10.0);
    settings.SetInt("Level", 2);
    EXPECT_EQ(settings.SaveCount(), 1);
    settings.SetInt("Level", 2);  // no change, nothing to save
    EXPECT_EQ(settings.SaveCount(), 1);

    settings.SetInt("BestScore", 30);
    settings.Tick(10.5);
    EXPECT_EQ(settings.SaveCount(), 1);
    // SavedValues shows what was stored, not what is in memory, where BestScore is already 30.
    EXPECT_EQ(settings.SavedValues().count("BestScore"), 0u);
    // The change was made at 10.0, so 10.5 is too early and 11.0, exactly one second later, is
    // enough.
    settings.Tick(11.0);
    EXPECT_EQ(settings.SaveCount(), 2);
    EXPECT_EQ(settings.SavedValues().at("BestScore"), 30);

    settings.SetInt("BestScore", 31);
    settings.Flush();
    EXPECT_EQ(settings.SaveCount(), 3);
    settings.Flush();  // nothing pending
    EXPECT_EQ(settings.SaveCount(), 3);
}

TEST(SettingsTest, AValueChangedEveryFrameIsSavedOncePerSecond) {
    MemorySettings settings;
    for (int frame = 0; frame < 180; ++frame) {  // 3 s at 60 frames per second
        settings.Tick(frame / 60.0);
        settings.SetInt("BestScore", frame);
    }
    // The delay must not start again with every change, or it would never run out here and nothing
    // would be saved. Saves fall due near 1 s and 2 s; the last Tick is at 179 / 60 = 2.98 s, so a
    // third is allowed but not required.
    EXPECT_GE(settings.SaveCount(), 2);
    EXPECT_LE(settings.SaveCount(), 3);
}

TEST(SettingsTest, FailedSaveIsRetriedAfterTheDelay) {
    MemorySettings settings;
    settings.SetImmediateKeys({"Level"});
    settings.SetFailSaves(true);
    settings.Tick(0.0);
    settings.SetInt("Level", 3);
    EXPECT_TRUE(settings.HasUnsavedChanges());

    settings.SetFailSaves(false);
    settings.Tick(0.5);
    // Saving would work again by now, but the failed attempt at 0.0 is retried only after the full
    // second, even for an immediate key. Failed attempts do not add to SaveCount.
    EXPECT_EQ(settings.SaveCount(), 0);
    settings.Tick(1.0);
    EXPECT_EQ(settings.SaveCount(), 1);
    EXPECT_EQ(settings.SavedValues().at("Level"), 3);
    EXPECT_FALSE(settings.HasUnsavedChanges());
}

TEST(SettingsTest, MemoryOnlyKeysAreReadBackButNeverStored) {
    MemorySettings settings({{"Level", 50}});
    settings.SetImmediateKeys({"Level"});
    // Level is in both lists, and memory-only must win: setting it neither saves nor leaves
    // anything pending.
    settings.SetMemoryOnlyKeys({"Level"});
    EXPECT_EQ(settings.GetInt("Level", 1), 50);
    settings.SetInt("Level", 2);
    EXPECT_EQ(settings.GetInt("Level", 1), 2);
    EXPECT_EQ(settings.SaveCount(), 0);
    EXPECT_FALSE(settings.HasUnsavedChanges());

    settings.SetInt("BestScore", 900);
    settings.Flush();
    // A later save of another key keeps the Level that was stored at the start, 50, and does not
    // let the 2 from memory slip in.
    EXPECT_EQ(settings.SavedValues(), (Settings::Values{{"BestScore", 900}, {"Level", 50}}));
}

TEST(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    LogCapture log;
    MemorySettings settings;
    // Covers the separators of the file format, the empty key, a space, a letter outside ASCII and
    // a key one character too long; 64 characters are still accepted below.
    for (const std::string& key :
         std::vector<std::string>{"a=b", "a\nb", "", "with space", std::string(65, 'k'), "caf\xc3\xa9"}) {
        SCOPED_TRACE(key);
        settings.SetInt(key, 5);
        EXPECT_FALSE(settings.HasKey(key));
        EXPECT_EQ(settings.GetInt(key, -1), -1);
    }
    EXPECT_FALSE(settings.HasUnsavedChanges());
    // Six keys are refused, but the error is logged only once.
    EXPECT_EQ(log.Errors(), 1);
    settings.SetInt(std::string(64, 'k'), 5);
    settings.SetInt("Ok_key-1.x", 5);
    EXPECT_EQ(settings.AllValues().size(), 2u);
}

}  // namespace
}  // namespace engine
