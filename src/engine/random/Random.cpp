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

}  // namespace

void RandomGenerator::InitState(int32_t seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    // One counter runs through the four calls, so each state word gets a different mix of the
    // seed.
    for (uint32_t& s : _s) s = SplitMix32(x);
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float a, float b) { return a + (b - a) * Value(); }

namespace Random {
RandomGenerator& Global() {
    // One a thread: a maze built on a worker thread draws from its own, never from the game's.
    thread_local RandomGenerator generator(0);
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
