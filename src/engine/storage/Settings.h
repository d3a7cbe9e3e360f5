#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

    // Saves now if anything is unsaved. A failed save keeps the values in memory and stays pending.
    void Flush();
    // Called once per frame with a monotonic clock in seconds; saves changes older than the delay.
    // A failed save is retried after another delay.
    void Tick(double nowSeconds);

    bool HasUnsavedChanges() const { return _dirty; }

    static bool IsValidKey(std::string_view key);

    using Values = std::map<std::string, int32_t, std::less<>>;
    const Values& AllValues() const { return _values; }

protected:
    Settings() = default;

    // Replaces the stored values as a whole; false when they could not be stored (the
    // implementation logs why). Called only when there is something to save.
    virtual bool Save(const Values& values) = 0;

    // For implementations loading their stored values: sets them without marking anything unsaved.
    void LoadValues(Values values);

private:
    void SaveNow();

    Values _values;
    std::set<std::string, std::less<>> _immediateKeys;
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

// Settings kept in `settings.ini` (one `key=value` line each) inside a folder.
//
// Every save writes `settings.ini.tmp`, flushes it to the disk, renames it over `settings.ini` and
// flushes the folder, so a crash at any moment leaves either the old file or the new one, never a
// half-written one. Loading, at construction:
//  - no file: defaults, silently;
//  - a file that cannot be read or does not parse (a bad line, a bad key, a value outside int32,
//    binary junk, a duplicate key): defaults, one warning in the log, and the file is renamed to
//    `settings.ini.bad` (or `.bad.2`, `.bad.3`, ... when that exists) so no save ever overwrites it;
//  - a leftover `settings.ini.tmp` (a crash between writing and renaming) is ignored and removed;
//    `settings.ini` holds the last complete save.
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

protected:
    bool Save(const Values& values) override;

private:
    void Load();
    void QuarantineBadFile(const std::string& reason);

    std::filesystem::path _folder;
    bool _saveFailureLogged = false;
};

// The per-user folder for the game's files (SDL_GetPrefPath("Spinfall", "Spinfall")); the working
// directory, with a warning, when SDL cannot provide one.
std::filesystem::path DefaultDataDir();

}  // namespace engine
