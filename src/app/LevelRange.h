#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace spinfall {

// "A-B" with 1 <= A <= B <= 100000, digits only (no signs, spaces or exponents); nothing otherwise.
std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text);

}  // namespace spinfall
