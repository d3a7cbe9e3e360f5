#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/platform/Web.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FolderLock.h"

#include <SDL.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// A file larger than this is not one we wrote: a handful of keys take a few hundred bytes.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Text editors may put this at the start of a file they save as UTF-8; it is not part of a key.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How many bad lines one warning names before it only counts the rest.
constexpr size_t kProblemsNamed = 5;

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The values stored in `path` now: its good lines, or nothing when there is no file or it cannot be
// read as a settings file.
std::optional<Settings::Values> ReadStoredValues(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string content;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        content.append(chunk, static_cast<size_t>(in.gcount()));
        if (content.size() > kMaxFileBytes) return std::nullopt;
    }
    if (!in.is_open() || in.bad()) return std::nullopt;
    return ParseSettingsText(content).values;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < kProblemsNamed; ++i) text += (i ? "; " : "") + problems[i];
    if (problems.size() > kProblemsNamed)
        text += "; and " + std::to_string(problems.size() - kProblemsNamed) + " more";
    return text;
}

}  // namespace

// --- Settings text ---------------------------------------------------------------------------------

ParsedSettings ParseSettingsText(std::string_view text) {
    ParsedSettings parsed;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        const std::string where = "line " + std::to_string(lineNumber);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            parsed.problems.push_back(where + " has no '='");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view valueText = Trim(line.substr(equals + 1));
        if (!Settings::IsValidKey(key)) {
            parsed.problems.push_back(where + " has an invalid key");
            continue;
        }
        int32_t value = 0;
        const char* last = valueText.data() + valueText.size();
        const auto [ptr, ec] = std::from_chars(valueText.data(), last, value);
        if (valueText.empty() || ec != std::errc() || ptr != last) {
            parsed.problems.push_back(where + " has no 32-bit integer value");
            continue;
        }
        // The first line of a key wins: the file is written in key order, so a second one is damage.
        if (!parsed.values.emplace(std::string(key), value).second)
            parsed.problems.push_back(where + " repeats the key '" + std::string(key) + "'");
    }
    return parsed;
}

std::string FormatSettingsText(const Settings::Values& values) {
    std::string text = "# Spinfall settings: one key=value per line\n";
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    return text;
}

// --- Settings --------------------------------------------------------------------------------------

bool Settings::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (const char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) const {
    if (const auto held = _memoryOnlyValues.find(key); held != _memoryOnlyValues.end()) return held->second;
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

bool Settings::HasKey(std::string_view key) const {
    return _memoryOnlyValues.find(key) != _memoryOnlyValues.end() || _values.find(key) != _values.end();
}

void Settings::SetInt(std::string_view key, int32_t value) {
    if (!IsValidKey(key)) {
        if (!_badKeyLogged) {
            LogError("settings: refused to store the invalid key '" + std::string(key) +
                     "' (allowed: 1-64 of A-Z a-z 0-9 _ . -)");
            _badKeyLogged = true;
        }
        return;
    }
    if (_memoryOnlyKeys.find(key) != _memoryOnlyKeys.end()) {
        _memoryOnlyValues.insert_or_assign(std::string(key), value);
        return;
    }
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    _changedKeys.emplace(key);
    MarkUnsaved();
    if (_immediateKeys.find(key) != _immediateKeys.end()) SaveNow();
}

void Settings::SetImmediateKeys(std::initializer_list<std::string_view> keys) {
    _immediateKeys.clear();
    for (const std::string_view key : keys) _immediateKeys.emplace(key);
}

void Settings::SetMemoryOnlyKeys(std::initializer_list<std::string_view> keys) {
    _memoryOnlyKeys.clear();
    _memoryOnlyValues.clear();
    for (const std::string_view key : keys) _memoryOnlyKeys.emplace(key);
}

void Settings::Flush() {
    if (_dirty) SaveNow();
}

void Settings::Tick(double nowSeconds) {
    _now = nowSeconds;
    if (_dirty && _now - _pendingSince >= kSaveDelaySeconds) SaveNow();
}

void Settings::LoadValues(Values values) {
    _values = std::move(values);
    _dirty = false;
}

void Settings::MarkUnsaved() {
    if (_dirty) return;
    _dirty = true;
    _pendingSince = _now;
}

void Settings::SaveNow() {
    if (Save(_values)) {
        _dirty = false;
        _changedKeys.clear();
    } else {
        // Stay pending and try again one delay later rather than every frame.
        _pendingSince = _now;
    }
}

// --- MemorySettings --------------------------------------------------------------------------------

MemorySettings::~MemorySettings() {
    Flush();
}

bool MemorySettings::Save(const Values& values) {
    if (_failSaves) return false;
    ++_saveCount;
    _saved = values;
    return true;
}

// --- FileSettings ----------------------------------------------------------------------------------

FileSettings::FileSettings(std::filesystem::path folder) : _folder(std::move(folder)) {
    if (web::IsBrowser()) _afterSave = web::PersistFiles;
    if (!EnsureFolder()) {
        // Reported here, once, in the folder's own words; later saves fail for the same reason.
        LogError("settings: " + _folderError + "; values are kept in memory only");
        _saveFailureLogged = true;
        return;
    }
    Load();
}

FileSettings::~FileSettings() {
    Flush();
}

bool FileSettings::EnsureFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory(_folder, ec)) return true;
    std::filesystem::create_directories(_folder, ec);
    if (!ec && std::filesystem::is_directory(_folder, ec)) return true;
    _folderError = "cannot create the data folder " + _folder.string() + ": " +
                   (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

void FileSettings::Load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = FilePath();

    // A temporary file is only ever complete once it has been renamed; one whose writer has ended is
    // what a crash between writing and renaming left behind. Another game's live one is left alone.
    RemoveStaleTemporaryFiles(path);

    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (ec) {
        MoveBadFileAside("cannot inspect it: " + ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        MoveBadFileAside("it is not a regular file");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        MoveBadFileAside("cannot open it");
        return;
    }
    // Read the opened file to its end rather than to a size looked up beforehand: another game on
    // the same folder may rename its save over this one in between, and the file already open stays
    // whole while the size would be the other's.
    std::string content;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        content.append(chunk, static_cast<size_t>(in.gcount()));
        if (content.size() > kMaxFileBytes) {
            MoveBadFileAside("it is far too large");
            return;
        }
    }
    if (in.bad()) {
        MoveBadFileAside("cannot read it");
        return;
    }
    const ParsedSettings parsed = ParseSettingsText(content);
    LoadValues(parsed.values);
    if (!parsed.problems.empty()) KeepDamagedCopy(content, parsed);
}

void FileSettings::KeepDamagedCopy(const std::string& content, const ParsedSettings& parsed) {
    std::string error;
    const std::filesystem::path copy = WriteNewFileBeside(BadFileBase(), content, error);
    const std::string kept =
        copy.empty() ? "a copy could not be kept (" + error + ")" : "a copy is kept as " + copy.string();
    LogWarning("settings: " + FilePath().string() + " has " + std::to_string(parsed.problems.size()) +
               " bad line(s), skipped (" + JoinProblems(parsed.problems) + "); the " +
               std::to_string(parsed.values.size()) + " good value(s) are used; " + kept);
    // The next save writes the good values back without the bad lines.
    MarkUnsaved();
}

void FileSettings::MoveBadFileAside(const std::string& reason) {
    std::string error;
    const std::filesystem::path moved = MoveAsideWithoutReplacing(FilePath(), BadFileBase(), error);
    const std::string kept =
        moved.empty() ? "could not be moved aside (" + error + ") and will be replaced by the next save"
                      : "kept as " + moved.string();
    LogWarning("settings: ignoring " + FilePath().string() + " (" + reason + "); using defaults; the file " +
               kept);
}

bool FileSettings::Save(const Values& values) {
    std::string failure;
    bool saved = false;
    if (EnsureFolder()) {
        saved = SaveMerged(values, failure);
    } else {
        failure = _folderError;
    }
    if (!saved) {
        if (!_saveFailureLogged) {
            LogError("settings: save failed, values kept in memory: " + failure);
            _saveFailureLogged = true;
        }
        return false;
    }
    _saveFailureLogged = false;
    if (_afterSave) _afterSave();
    return true;
}

bool FileSettings::SaveMerged(const Values& values, std::string& failure) {
    // Held from the read to the rename: a game that saves meanwhile waits, then merges over this save.
    const FolderLock lock(_folder);
    Values merged = ReadStoredValues(FilePath()).value_or(values);
    for (const std::string& key : ChangedKeys())
        if (const auto it = values.find(key); it != values.end()) merged.insert_or_assign(key, it->second);
    return WriteFileAtomically(FilePath(), FormatSettingsText(merged), failure);
}

std::filesystem::path DefaultDataDir() {
    if (web::IsBrowser()) return web::kDataDir;
    char* prefPath = SDL_GetPrefPath("Spinfall", "Spinfall");
    if (prefPath == nullptr) {
        LogWarning(std::string("settings: no per-user data folder (") + SDL_GetError() +
                   "); using the working directory");
        return std::filesystem::path(".");
    }
    std::filesystem::path path(prefPath);
    SDL_free(prefPath);
    return path;
}

}  // namespace engine
