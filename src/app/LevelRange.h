#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace spinfall {

// The whole of `text` as a decimal integer ("5x", "1e3", "+5" and "" are not; "-5" is).
std::optional<int> ParseWholeNumber(std::string_view text);

// "A-B" with 1 <= A <= B <= 100000, digits only (no signs, spaces or exponents); nothing otherwise.
std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text);

}  // namespace spinfall
