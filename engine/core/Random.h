// Seedable pseudo-random generators that give the same sequence on every platform.
//
// `Rng` is a small PCG32 generator: the game owns instances of its own (the road and traffic
// generator), and the engine has one for Random::Range / Random::value, reseeded with InitState.
#pragma once

#include <cstdint>

namespace kv {

class Rng {
  public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, 1).
    double NextDouble();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    int Next(int maxExclusive) { return Next(0, maxExclusive); }
    int Next() { return int(NextU32() >> 1); }
    // Uniform float in [min, max].
    float Range(float min, float max);

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The engine's own generator.
class Random {
  public:
    static void InitState(uint64_t seed);
    static float value();                      // [0, 1]
    static float Range(float min, float max);  // [min, max]
    static int Range(int minInclusive, int maxExclusive);
    static Rng& engineRng();
};

}  // namespace kv
