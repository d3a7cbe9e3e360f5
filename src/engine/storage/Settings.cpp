#include "engine/storage/Settings.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// A file larger than this is not one we wrote: a handful of keys take a few hundred bytes.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Parses the whole file; on failure returns nothing and sets `error` to the reason.
std::optional<Settings::Values> ParseSettings(std::string_view text, std::string& error) {
    Settings::Values values;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;

        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + " has no '='";
            return std::nullopt;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view valueText = Trim(line.substr(equals + 1));
        if (!Settings::IsValidKey(key)) {
            error = "line " + std::to_string(lineNumber) + " has an invalid key";
            return std::nullopt;
        }
        int32_t value = 0;
        const char* first = valueText.data();
        const char* last = valueText.data() + valueText.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (valueText.empty() || ec != std::errc() || ptr != last) {
            error = "line " + std::to_string(lineNumber) + " has no 32-bit integer value";
            return std::nullopt;
        }
        if (!values.emplace(std::string(key), value).second) {
            error = "key '" + std::string(key) + "' appears twice";
            return std::nullopt;
        }
    }
    return values;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all of `data` to `fd`, riding over short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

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
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

bool Settings::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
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
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    if (!_dirty) {
        _dirty = true;
        _pendingSince = _now;
    }
    if (_immediateKeys.find(key) != _immediateKeys.end()) SaveNow();
}

void Settings::SetImmediateKeys(std::initializer_list<std::string_view> keys) {
    _immediateKeys.clear();
    for (const std::string_view key : keys) _immediateKeys.emplace(key);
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

void Settings::SaveNow() {
    if (Save(_values)) {
        _dirty = false;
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
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    Load();
}

FileSettings::~FileSettings() {
    Flush();
}

void FileSettings::Load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = FilePath();
    const fs::path tmpPath = _folder / (std::string(kFileName) + ".tmp");

    // A temporary file is only ever complete once it has been renamed; one still lying here is what
    // a crash between writing and renaming left behind.
    if (fs::exists(tmpPath, ec)) fs::remove(tmpPath, ec);

    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (ec) {
        QuarantineBadFile("cannot inspect it: " + ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        QuarantineBadFile("it is not a regular file");
        return;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        QuarantineBadFile(ec ? "cannot read its size: " + ec.message() : "it is far too large");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        QuarantineBadFile("cannot open it");
        return;
    }
    std::string content(static_cast<size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        QuarantineBadFile("cannot read it");
        return;
    }
    std::string error;
    std::optional<Values> values = ParseSettings(content, error);
    if (!values) {
        QuarantineBadFile(error);
        return;
    }
    LoadValues(std::move(*values));
}

void FileSettings::QuarantineBadFile(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = FilePath();

    // Pick the first free name so an older bad file is never replaced either.
    fs::path badPath = _folder / (std::string(kFileName) + ".bad");
    for (int n = 2; fs::exists(badPath, ec) && n <= 100; ++n) {
        badPath = _folder / (std::string(kFileName) + ".bad." + std::to_string(n));
    }
    std::string kept;
    fs::rename(path, badPath, ec);
    if (!ec) {
        kept = "kept as " + badPath.string();
    } else {
        kept = "could not be moved aside (" + ec.message() + ") and will be replaced by the next save";
    }
    LogWarning("settings: ignoring " + path.string() + " (" + reason + "); using defaults; the file " + kept);
}

bool FileSettings::Save(const Values& values) {
    std::string text = "# Spinfall settings: one key=value per line\n";
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";

    const std::filesystem::path path = FilePath();
    const std::filesystem::path tmpPath = _folder / (std::string(kFileName) + ".tmp");
    std::string failure;

    const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "cannot create " + tmpPath.string() + ": " + ErrnoText();
    } else {
        const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        if (!written) failure = "cannot write " + tmpPath.string() + ": " + ErrnoText();
        if (::close(fd) != 0 && failure.empty()) {
            failure = "cannot write " + tmpPath.string() + ": " + ErrnoText();
        }
        if (failure.empty() && ::rename(tmpPath.c_str(), path.c_str()) != 0) {
            failure = "cannot replace " + path.string() + ": " + ErrnoText();
        }
        if (!failure.empty()) ::unlink(tmpPath.c_str());
    }

    if (!failure.empty()) {
        if (!_saveFailureLogged) {
            LogError("settings: save failed, values kept in memory: " + failure);
            _saveFailureLogged = true;
        }
        return false;
    }
    _saveFailureLogged = false;

    // The rename is only durable once the folder's entry is on the disk too. The file itself is
    // complete either way, so a folder that cannot be synced does not fail the save.
    const int dirFd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::filesystem::path DefaultDataDir() {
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
