#pragma once

#include <cstdint>

// Random numbers for level layouts and effects.
//
// The algorithm is fixed here (xoshiro128** seeded through splitmix32) instead of taken from <random>,
// whose distributions differ between standard libraries: a level's walls must be the same on every
// compiler and platform. tests/engine/random/RandomTest.cpp pins the first outputs for a few seeds.
namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(int32_t seed = 0) { InitState(seed); }

    // Restarts the sequence; the same seed always gives the same sequence.
    void InitState(int32_t seed);

    // Uniform integer in [a, b). Returns a when b <= a (an empty range). Takes exactly one raw output,
    // or none for an empty range.
    int32_t Range(int32_t a, int32_t b) { return b <= a ? a : RangeOf(NextU32(), a, b); }

    // The value Range(a, b) gives for the raw output `raw`, for a < b: a + floor(raw * (b - a) / 2^32).
    // Code that draws raw outputs in bulk maps them with this, so that it picks what Range would have.
    static constexpr int32_t RangeOf(uint32_t raw, int32_t a, int32_t b) {
        // The span is computed wide so that RangeOf(x, INT32_MIN, INT32_MAX) cannot overflow.
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
        const uint64_t offset = (static_cast<uint64_t>(raw) * span) >> 32;
        return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
    }

    // Uniform float in [a, b], both ends included. Returns a when b == a; a > b yields values in [b, a].
    float Range(float a, float b);

    // Uniform float in [0, 1].
    float Value();

    // The raw 32-bit output the ranges are built on. Defined here so that loops drawing many numbers
    // (the maze generators' path search) keep the state in registers.
    uint32_t NextU32() {
        const uint32_t result = Rotl(_s[1] * 5u, 7) * 9u;
        const uint32_t t = _s[1] << 9;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 11);
        return result;
    }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t _s[4] = {};
};

// The game's global seeded generator (level layouts, ball placement, effects); each thread has its own.
namespace Random {
void InitState(int32_t seed);
int32_t Range(int32_t a, int32_t b);
float Range(float a, float b);
float Value();
RandomGenerator& Global();
}  // namespace Random

// A generator seeded from the clock, for choices that must differ from run to run (background picture).
RandomGenerator& ClockRandom();

}  // namespace engine
