/*
 * Pins down the random number generator: fixed outputs for given seeds, equal draws after
 * reseeding, and the bounds of integer and float ranges. The tests seed a local RandomGenerator,
 * so their draws stay independent; the reseeding test alone goes through the static Random calls
 * and sets that state itself before each pass.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace engine {
namespace {

// The first outputs for a few seeds. If these change, every generated level changes with them.
TEST(RandomTest, GoldenSequence) {
    struct Case {
        int32_t seed;
        std::array<uint32_t, 4> first;
    };
    const Case cases[] = {
        {0, {3809008728u, 1133695204u, 53579671u, 2891528803u}},
        {25, {3654289331u, 2710049407u, 4105440462u, 3104129449u}},
        {-7, {4105674630u, 1549025917u, 1462909597u, 1494321277u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        RandomGenerator g(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(g.NextU32(), expected);
    }
}

TEST(RandomTest, SameSeedSameSequenceAfterReseed) {
    Random::InitState(34);
    const int32_t a = Random::Range(0, 1000);
    const float b = Random::Range(-1.0f, 1.0f);
    Random::InitState(34);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), b);
}

TEST(RandomTest, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    RandomGenerator g(1);
    std::array<int, 5> seen{};
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = g.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        ++seen[static_cast<size_t>(v - 3)];
    }
    // Five values share 10000 draws, about 2000 each, so a floor of 1500 leaves room for chance
    // yet catches a value that is rarely drawn.
    for (int count : seen) EXPECT_GT(count, 1500);
}

TEST(RandomTest, DegenerateAndExtremeIntegerRanges) {
    RandomGenerator g(2);
    EXPECT_EQ(g.Range(5, 5), 5);
    // Reversed bounds give back the first one, as an empty range does.
    EXPECT_EQ(g.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // This span, 4294967295, does not fit in int32_t, so a width computed in that type would
        // overflow.
        const int32_t v = g.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

// Code that draws raw outputs in bulk relies on RangeOf picking what Range picks from the same output.
TEST(RandomTest, RangeOfMapsARawOutputAsRangeDoes) {
    const struct {
        int32_t a, b;
    } ranges[] = {{0, 1}, {0, 2}, {0, 7}, {3, 8}, {-5, 5}, {1, 55}, {INT32_MIN, INT32_MAX}};
    RandomGenerator g(11);
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b);
        for (int i = 0; i < 1000; ++i) {
            // Copied before g draws, so raw yields the output that Range is about to use.
            RandomGenerator raw = g;
            ASSERT_EQ(g.Range(r.a, r.b), RandomGenerator::RangeOf(raw.NextU32(), r.a, r.b));
        }
    }
}

TEST(RandomTest, FloatRangeIsClosed) {
    RandomGenerator g(3);
    float lo = 2, hi = -2;
    for (int i = 0; i < 200000; ++i) {
        const float v = g.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About one draw in 2000 falls this near an end, roughly 100 of the 200000.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace engine
