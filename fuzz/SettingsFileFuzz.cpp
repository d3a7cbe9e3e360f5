// The settings file round trip on arbitrary file contents: loading never crashes, every good line
// survives a save, the saved file reads back with no bad line, and a damaged file is kept aside.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace fs = std::filesystem;

namespace {

// The folder is made once per process, on the first call: mkdtemp swaps the X's for a unique
// suffix in place, so fuzzers running side by side don't share files.
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "spinfall-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

// A file that cannot be opened reads as empty text, so a missing backup fails the comparison with
// any non-empty input.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::SetLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string content(reinterpret_cast<const char*>(data), size);
    // Files left by the previous input must go first, or an old settings.ini.bad could stand in
    // for one this input should produce.
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // FileSettings opens the folder.
    std::ofstream(Folder() / engine::FileSettings::kFileName, std::ios::binary) << content;

    const engine::ParsedSettings expected = engine::ParseSettingsText(content);
    engine::Settings::Values loaded;
    {
        engine::FileSettings settings(Folder());
        loaded = settings.AllValues();
        settings.SetInt("FuzzMarker", 1);
        settings.Flush();
        if (settings.HasUnsavedChanges()) std::abort();
    }
    if (loaded != expected.values) std::abort();
    if (!expected.problems.empty() && ReadFile(Folder() / "settings.ini.bad") != content) std::abort();

    const engine::ParsedSettings saved =
        engine::ParseSettingsText(ReadFile(Folder() / engine::FileSettings::kFileName));
    engine::Settings::Values withMarker = expected.values;
    // The input may itself define FuzzMarker, say as 7; a plain insert would keep that 7, while
    // SetInt stored 1.
    withMarker.insert_or_assign("FuzzMarker", 1);
    if (!saved.problems.empty() || saved.values != withMarker) std::abort();
    return 0;
}
