// Small math helpers shared by the game's subsystems.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Stuff {
namespace MathfUtilities {

void IntegerClamp0INF(int& value);
int IntegerClamp0INF(int value);
// arrayLength - 1 when value >= arrayLength (so -1 for an empty array), 0 when negative.
int ArrayClamp(int value, int arrayLength);
float SmoothEnd01(float value);
float SmoothEnd01(float value, float pow);
float Hill(float value);
float SmoothHill(float value);
int IntegerPart(float value);
kv::Vec3 IntegerPart(const kv::Vec3& value);

// A weighted random choice. The weights are the caller's array, normalised in place.
class RandomFromFrequencyDistribution {
  public:
    explicit RandomFromFrequencyDistribution(std::vector<float>& args);
    // One weighted random index drawn with the engine's generator.
    int value() const;
    // The same choice for a given draw r in [0, 1].
    int ValueFor(float r) const;

  private:
    std::vector<float>& distribution;
};

}  // namespace MathfUtilities
}  // namespace Stuff
