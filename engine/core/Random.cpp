/*
 * Draws random numbers from a 64-bit state that NextU32 advances once per call; the other methods
 * scale its output. The functions of Random share one static generator, so each draw shifts the
 * sequence for later callers.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace kv {

void Rng::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x9e3779b97f4a7c15ULL;
    NextU32();
}

uint32_t Rng::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    // The mask keeps the left shift below 32: with rot at 0 it becomes 0 instead of an undefined
    // shift by 32.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::NextDouble() {
    return (NextU32() >> 5) * (1.0 / 134217728.0);
}

int Rng::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The difference is taken in 64 bits because a range from a large negative to a large positive
    // int overflows int.
    uint64_t range = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(uint64_t(NextDouble() * double(range))));
}

float Rng::Range(float min, float max) {
    return min + float(NextDouble()) * (max - min);
}

namespace {
Rng& Fallback() {
    static Rng r(12345);
    return r;
}
}  // namespace

Rng& Random::engineRng() {
    return Fallback();
}
void Random::InitState(uint64_t seed) {
    Fallback().Seed(seed);
}
float Random::value() {
    // Dividing by the largest 32-bit value lets the result reach exactly 1.
    return float(Fallback().NextU32() / 4294967295.0);
}
float Random::Range(float min, float max) {
    return min + value() * (max - min);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Fallback().Next(minInclusive, maxExclusive);
}

}  // namespace kv
