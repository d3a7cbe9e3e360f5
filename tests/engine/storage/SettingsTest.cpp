#include "engine/storage/Settings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Collects what is logged while it is alive.
class LogCapture {
public:
    LogCapture()
        : _old(SetLogSink([this](LogLevel level, const std::string& message) {
              (level == LogLevel::kWarning ? _warnings : level == LogLevel::kError ? _errors : _infos)++;
              _text += message + "\n";
          })) {}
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

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "spinfall-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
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
    FileSettings settings(_dir / "not" / "yet" / "created");
    EXPECT_EQ(settings.GetInt("Level", 1), 1);
    EXPECT_EQ(log.Lines(), 0) << log.Text();
    settings.SetInt("Level", 2);
    settings.Flush();
    EXPECT_EQ(FileSettings(_dir / "not" / "yet" / "created").GetInt("Level", 1), 2);
}

TEST_F(FileSettingsTest, CorruptFileMeansDefaultsOneWarningAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"no equals sign", "Level 3\n"},
        {"value above int32", "Level=2147483648\n"},
        {"value below int32", "Level=-2147483649\n"},
        {"not a number", "Level=three\n"},
        {"trailing junk", "Level=3x\n"},
        {"empty value", "Level=\n"},
        {"bad key", "Le vel=3\n"},
        {"duplicate key", "Level=3\nLevel=4\n"},
        {"binary junk", std::string("\x7f"
                                    "ELF\x00\x01\x02\xff\xfe",
                                    9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        WriteFile(Ini(), "BestScore=50\n" + c.content);

        LogCapture log;
        {
            FileSettings settings(_dir);
            EXPECT_EQ(settings.GetInt("Level", 1), 1);
            EXPECT_EQ(settings.GetInt("BestScore", 0), 0);
            EXPECT_EQ(log.Warnings(), 1) << log.Text();
            settings.SetInt("Level", 5);
            settings.Flush();
        }
        EXPECT_EQ(ReadFile(_dir / "settings.ini.bad"), "BestScore=50\n" + c.content);
        EXPECT_EQ(FileSettings(_dir).GetInt("Level", 1), 5);
        EXPECT_EQ(log.Warnings(), 1) << log.Text();
    }
}

TEST_F(FileSettingsTest, AnOlderBadFileIsNotReplaced) {
    WriteFile(_dir / "settings.ini.bad", "first");
    WriteFile(Ini(), "second");
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(ReadFile(_dir / "settings.ini.bad"), "first");
    EXPECT_EQ(ReadFile(_dir / "settings.ini.bad.2"), "second");
}

TEST_F(FileSettingsTest, UnreadableFileMeansDefaults) {
    fs::create_directories(Ini());  // a folder where the file should be cannot be read as one
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(settings.GetInt("Level", 1), 1);
    EXPECT_EQ(log.Warnings(), 1) << log.Text();
    settings.SetInt("Level", 3);
    settings.Flush();
    EXPECT_EQ(FileSettings(_dir).GetInt("Level", 1), 3);
}

TEST_F(FileSettingsTest, CrashBetweenWriteAndRenameLeavesTheOldValues) {
    WriteFile(Ini(), "Level=3\n");
    WriteFile(_dir / "settings.ini.tmp", "Level=9\n");
    LogCapture log;
    FileSettings settings(_dir);
    EXPECT_EQ(settings.GetInt("Level", 1), 3);
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_FALSE(fs::exists(_dir / "settings.ini.tmp"));
}

TEST_F(FileSettingsTest, ImmediateKeysReachTheDiskInsideSetInt) {
    FileSettings settings(_dir);
    settings.SetImmediateKeys({"Level"});
    settings.Tick(100.0);
    settings.SetInt("BestScore", 10);
    EXPECT_FALSE(fs::exists(Ini()));

    settings.SetInt("Level", 4);  // also carries the pending BestScore
    FileSettings onDisk(_dir);
    EXPECT_EQ(onDisk.GetInt("Level", 1), 4);
    EXPECT_EQ(onDisk.GetInt("BestScore", 0), 10);
}

TEST_F(FileSettingsTest, SaveIntoAnUnwritableFolderKeepsValuesAndLogsOnce) {
    WriteFile(_dir / "blocker", "a file, so nothing can be created below it");
    LogCapture log;
    FileSettings settings(_dir / "blocker" / "data");
    settings.SetImmediateKeys({"Level"});
    settings.SetInt("Level", 6);
    settings.SetInt("Level", 7);
    settings.Flush();
    settings.Tick(5.0);
    EXPECT_EQ(settings.GetInt("Level", 1), 7);
    EXPECT_TRUE(settings.HasUnsavedChanges());
    EXPECT_EQ(log.Errors(), 1) << log.Text();
}

TEST_F(FileSettingsTest, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    WriteFile(Ini(), "Level=3\n");
    LogCapture log;
    FileSettings settings(_dir);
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
    EXPECT_EQ(settings.SavedValues().count("BestScore"), 0u);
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
    EXPECT_EQ(settings.SaveCount(), 0);
    settings.Tick(1.0);
    EXPECT_EQ(settings.SaveCount(), 1);
    EXPECT_EQ(settings.SavedValues().at("Level"), 3);
    EXPECT_FALSE(settings.HasUnsavedChanges());
}

TEST(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    LogCapture log;
    MemorySettings settings;
    for (const std::string& key :
         std::vector<std::string>{"a=b", "a\nb", "", "with space", std::string(65, 'k'), "caf\xc3\xa9"}) {
        SCOPED_TRACE(key);
        settings.SetInt(key, 5);
        EXPECT_FALSE(settings.HasKey(key));
        EXPECT_EQ(settings.GetInt(key, -1), -1);
    }
    EXPECT_FALSE(settings.HasUnsavedChanges());
    EXPECT_EQ(log.Errors(), 1);
    settings.SetInt(std::string(64, 'k'), 5);
    settings.SetInt("Ok_key-1.x", 5);
    EXPECT_EQ(settings.AllValues().size(), 2u);
}

}  // namespace
}  // namespace engine
