/*
 * Parses level numbers and level ranges strictly: a parse counts only if it uses up the whole
 * text, and failure comes back as an empty optional, with no message.
 */
#include "app/LevelRange.h"

#include <charconv>

namespace spinfall {

namespace {
constexpr int kMaxLevel = 100000;

std::optional<int> ParseLevel(std::string_view text) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value || *value < 1 || *value > kMaxLevel) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
    int value = 0;
    // A number too large for int sets ec, so overflow is refused, not wrapped.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text) {
    // Splitting at the first dash refuses signs too: "-5-7" leaves an empty left part, and "3--5"
    // leaves "-5", which is below 1.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> a = ParseLevel(text.substr(0, dash));
    const std::optional<int> b = ParseLevel(text.substr(dash + 1));
    if (!a || !b || *a > *b) return std::nullopt;
    return std::pair{*a, *b};
}

}  // namespace spinfall
