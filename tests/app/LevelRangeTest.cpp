/*
 * Checks ParseLevelRange against a table of strings, each paired with the range it must give or
 * nullopt when the text is refused as a whole.
 */
#include "app/LevelRange.h"

#include <gtest/gtest.h>

namespace spinfall {
namespace {

TEST(LevelRangeTest, ParsesWholeRangesOnly) {
    using Range = std::optional<std::pair<int, int>>;
    // The accepted and refused rows meet at the limits: an end of 100000 passes and 100001 fails,
    // equal ends pass and reversed ones fail.
    const std::pair<const char*, Range> cases[] = {
        {"1-60", Range({1, 60})}, {"7-7", Range({7, 7})}, {"1-100000", Range({1, 100000})},
        {"60-1", std::nullopt},   {"0-3", std::nullopt},  {"1-100001", std::nullopt},
        {"1-", std::nullopt},     {"-5", std::nullopt},   {"1--5", std::nullopt},
        {"+1-3", std::nullopt},   {"1-3x", std::nullopt}, {" 1-3", std::nullopt},
        {"13", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseLevelRange(text), expected);
    }
}

}  // namespace
}  // namespace spinfall
