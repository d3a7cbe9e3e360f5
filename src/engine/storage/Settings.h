#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Stored integer settings: persistent values under string keys, read with a default.
//
// Saving policy. A change is not written at once: the app calls Tick(now) once per frame, and
// pending changes are saved once they are about kSaveDelaySeconds old, so a value that changes every
// frame costs one write per second, not one per frame. Keys named in SetImmediateKeys() (the game
// uses "Level") are saved in the SetInt() call itself, because losing them in a crash loses the
// player's progress. Flush() saves whatever is pending; implementations also save at destruction.
//
// Keys. 1 to kMaxKeyLength characters from [A-Za-z0-9_.-]. SetInt() with any other key is refused
// with one error in the log and changes nothing; GetInt() with it returns the default. This keeps
// every key storable in a plain `key=value` line.
//
// Changes. A save stores the keys that this game changed since its last successful save; an
// implementation that shares its store with other games (FileSettings) merges them over what is
// stored now, so a game never writes back a value that it only loaded.
//
// Single-threaded: call everything from the frame loop's thread.
namespace engine {

class Settings {
public:
    static constexpr double kSaveDelaySeconds = 1.0;
    static constexpr size_t kMaxKeyLength = 64;

    virtual ~Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The stored value, or defaultValue when the key has none.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    // Stores value under key. Setting the value a key already has is not a change and saves nothing.
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;

    // Keys whose changes are saved within SetInt() instead of after the delay. Replaces the old set.
    void SetImmediateKeys(std::initializer_list<std::string_view> keys);
    // Keys whose changes stay in memory for this run: GetInt() returns the value set since, and every
    // save keeps the value that was stored (a run that plays a chosen level leaves the progress
    // alone). Replaces the old set and forgets the values held for it.
    void SetMemoryOnlyKeys(std::initializer_list<std::string_view> keys);

    // Saves now if anything is unsaved. A failed save keeps the values in memory and stays pending.
    void Flush();
    // Called once per frame with a monotonic clock in seconds; saves changes older than the delay.
    // A failed save is retried after another delay.
    void Tick(double nowSeconds);

    bool HasUnsavedChanges() const { return _dirty; }

    static bool IsValidKey(std::string_view key);

    using Values = std::map<std::string, int32_t, std::less<>>;
    // The values as they are (or will be) stored: memory-only changes are not among them.
    const Values& AllValues() const { return _values; }

protected:
    Settings() = default;

    // Stores the values; false when they could not be stored (the implementation logs why). Called
    // only when there is something to save. ChangedKeys() names the keys whose values this game set
    // since its last successful save: the others are as they were loaded, and a shared store keeps
    // its own newer value of them.
    virtual bool Save(const Values& values) = 0;
    using KeySet = std::set<std::string, std::less<>>;
    const KeySet& ChangedKeys() const { return _changedKeys; }

    // For implementations loading their stored values: sets them without marking anything unsaved.
    void LoadValues(Values values);
    // Marks the stored values as needing a save (after the usual delay), e.g. to rewrite a damaged file.
    void MarkUnsaved();

private:
    void SaveNow();

    Values _values;
    Values _memoryOnlyValues;
    KeySet _changedKeys;  // set since the last successful save
    std::set<std::string, std::less<>> _immediateKeys;
    std::set<std::string, std::less<>> _memoryOnlyKeys;
    bool _dirty = false;
    double _now = 0.0;           // the clock's value at the latest Tick
    double _pendingSince = 0.0;  // when the oldest unsaved change (or failed save) happened
    bool _badKeyLogged = false;
};

// Settings kept in memory, for tests: counts its saves and keeps a copy of what each one stored.
class MemorySettings final : public Settings {
public:
    MemorySettings() = default;
    explicit MemorySettings(Values initial) { LoadValues(std::move(initial)); }
    ~MemorySettings() override;

    int SaveCount() const { return _saveCount; }
    // The values as of the latest successful save ("what would survive a crash now").
    const Values& SavedValues() const { return _saved; }
    // When true, saves fail (as a full disk would) and are retried later.
    void SetFailSaves(bool fail) { _failSaves = fail; }

protected:
    bool Save(const Values& values) override;

private:
    int _saveCount = 0;
    Values _saved;
    bool _failSaves = false;
};

struct ParsedSettings;

// Settings kept in `settings.ini` (one `key=value` line each) inside a folder.
//
// Every save goes through WriteFileAtomically (engine/storage/AtomicFile.h): a temporary file of
// this process, flushed, renamed over `settings.ini`, so a crash at any moment leaves either the old
// file or the new one, and two games on one folder never remove each other's temporary file.
// Two games on one folder never undo each other either: under a FolderLock of the folder, a save
// reads `settings.ini` as it is now, sets over it only the keys that this game changed, and writes
// the result. The other keys keep what the other game stored (this game's memory keeps what it
// loaded). A file that cannot be read then is replaced by this game's values, as when alone.
// Loading, at construction:
//  - no file: defaults, silently;
//  - a file with bad lines (junk, a bad key, a value outside int32, a NUL byte, a repeated key):
//    every good line is used, the bad ones are skipped and named in one warning, a copy of the file
//    is kept as `settings.ini.bad` (or `.bad.2`, `.bad.3`, ... : an existing copy is never
//    replaced), and the next save writes the good values back. A leading UTF-8 byte-order mark is
//    not damage and is dropped; of a repeated key the first line counts;
//  - a file that cannot be read at all (not a regular file, far too large, unreadable): defaults,
//    one warning, and the file is moved to the first free `.bad` name, never onto an existing one;
//  - temporary files left by a game that has ended (a crash between writing and renaming) are
//    removed; `settings.ini` holds the last complete save.
// A folder that cannot be created is reported once, in its own words, and the values stay in memory.
// A save that fails (read-only folder, full disk) logs one error until a save succeeds again and
// keeps the values in memory. Nothing here throws or crashes.
class FileSettings final : public Settings {
public:
    static constexpr const char* kFileName = "settings.ini";

    // The folder is created when missing.
    explicit FileSettings(std::filesystem::path folder);
    ~FileSettings() override;

    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path FilePath() const { return _folder / kFileName; }

    // Runs after every save that reached the file, e.g. to copy the folder to lasting storage (the
    // browser keeps files in memory until they are copied to IndexedDB). In a browser build it
    // starts as that copy; elsewhere as nothing.
    void SetAfterSave(std::function<void()> afterSave) { _afterSave = std::move(afterSave); }

protected:
    bool Save(const Values& values) override;

private:
    bool EnsureFolder();
    // Writes this game's changes over the file as it is now; false with `failure` set.
    bool SaveMerged(const Values& values, std::string& failure);
    void Load();
    void KeepDamagedCopy(const std::string& content, const ParsedSettings& parsed);
    void MoveBadFileAside(const std::string& reason);
    std::filesystem::path BadFileBase() const { return _folder / (std::string(kFileName) + ".bad"); }

    std::filesystem::path _folder;
    std::function<void()> _afterSave;
    std::string _folderError;  // why the folder could not be created, when it could not
    bool _saveFailureLogged = false;
};

// The text of a settings file, parsed line by line: every good `key=value` line is in `values`; each
// bad line is skipped and described in `problems` ("line 3 has no '='"). Blank lines and lines
// starting with '#' are comments. Never fails as a whole, whatever the bytes.
struct ParsedSettings {
    Settings::Values values;
    std::vector<std::string> problems;
};
ParsedSettings ParseSettingsText(std::string_view text);
// The file text for `values`, which ParseSettingsText reads back unchanged.
std::string FormatSettingsText(const Settings::Values& values);

// The per-user folder for the game's files (SDL_GetPrefPath("Spinfall", "Spinfall")); the working
// directory, with a warning, when SDL cannot provide one. In a browser, the folder the page keeps
// in IndexedDB.
std::filesystem::path DefaultDataDir();

}  // namespace engine
