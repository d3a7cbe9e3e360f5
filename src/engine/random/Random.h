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

    // Uniform integer in [a, b). Returns a when b <= a (an empty range).
    int32_t Range(int32_t a, int32_t b);

    // Uniform float in [a, b], both ends included. Returns a when b == a; a > b yields values in [b, a].
    float Range(float a, float b);

    // Uniform float in [0, 1].
    float Value();

    // The raw 32-bit output the ranges are built on.
    uint32_t NextU32();

private:
    uint32_t _s[4] = {};
};

// The game's global seeded generator (level layouts, ball placement, effects).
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
