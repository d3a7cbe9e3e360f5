// The settings parser on arbitrary bytes: it never fails as a whole, keeps only storable keys, and
// what it keeps is written and read back unchanged, with no line reported bad.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedSettings parsed = engine::ParseSettingsText(text);
    for (const auto& [key, value] : parsed.values)
        if (!engine::Settings::IsValidKey(key)) std::abort();

    const engine::ParsedSettings reread =
        engine::ParseSettingsText(engine::FormatSettingsText(parsed.values));
    if (!reread.problems.empty() || reread.values != parsed.values) std::abort();
    return 0;
}
