/*
 * Turns a 32-bit seed into a repeatable stream of integers and floats. The seed is expanded into
 * four state words, each draw steps that state once, and both kinds of range scale a single draw,
 * so the order and number of calls decide what later calls return. The clock-seeded generator has
 * its own state and leaves the seeded sequence undisturbed.
 */
#include "engine/random/Random.h"

#include <chrono>

namespace engine {

namespace {

uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomGenerator::InitState(int32_t seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    // One counter runs through the four calls, so each state word gets a different mix of the
    // seed.
    for (uint32_t& s : _s) s = SplitMix32(x);
}

uint32_t RandomGenerator::NextU32() {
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

int32_t RandomGenerator::Range(int32_t a, int32_t b) {
    // An empty range takes no draw, so the sequence stays where it was.
    if (b <= a) return a;
    // The span is computed wide so that Range(INT32_MIN, INT32_MAX) cannot overflow.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Scales by multiply and shift instead of a remainder: a draw of 0x80000000 with a span of 10
    // gives offset 5.
    const uint64_t offset = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float a, float b) { return a + (b - a) * Value(); }

namespace Random {
RandomGenerator& Global() {
    static RandomGenerator generator(0);
    return generator;
}
void InitState(int32_t seed) { Global().InitState(seed); }
int32_t Range(int32_t a, int32_t b) { return Global().Range(a, b); }
float Range(float a, float b) { return Global().Range(a, b); }
float Value() { return Global().Value(); }
}  // namespace Random

RandomGenerator& ClockRandom() {
    static RandomGenerator generator(static_cast<int32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^
        std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace engine
