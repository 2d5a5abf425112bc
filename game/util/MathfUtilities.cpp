/*
 * Offers clamps, curves over 0 to 1, truncation and a weighted random index. The curves clamp
 * their input first, so values outside the range give the end values.
 */
#include "game/util/MathfUtilities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace Stuff {
namespace MathfUtilities {

void IntegerClamp0INF(int& value) {
    if (value < 0) value = 0;
}
int IntegerClamp0INF(int value) {
    return value < 0 ? 0 : value;
}

// With length 5, 7 gives 4 and -2 gives 0.
int ArrayClamp(int value, int arrayLength) {
    if (value >= arrayLength) return arrayLength - 1;
    if (value < 0) return 0;
    return value;
}

// Rises fast, then flattens: 0.25 gives 0.5.
float SmoothEnd01(float value) {
    return std::sqrt(std::clamp(value, 0.f, 1.f));
}
float SmoothEnd01(float value, float pow) {
    return std::pow(std::clamp(value, 0.f, 1.f), pow);
}
float Hill(float value) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(value, 0.f, 1.f));
}
// Peaks at 0.5 like Hill but starts and ends with zero slope.
float SmoothHill(float value) {
    return (1.f - std::cos(2.f * std::numbers::pi_v<float> * std::clamp(value, 0.f, 1.f))) * 0.5f;
}
int IntegerPart(float value) {
    return static_cast<int>(std::trunc(value));
}
kv::Vec3 IntegerPart(const kv::Vec3& v) {
    return {std::trunc(v.x), std::trunc(v.y), std::trunc(v.z)};
}

// Keeps a reference, so the caller's vector must outlive this object.
RandomFromFrequencyDistribution::RandomFromFrequencyDistribution(std::vector<float>& args)
    : distribution(args) {
    float sum = 0;
    for (float w : distribution) sum += w;
    // All-zero weights stay zero, and every draw then gives index 0.
    if (sum > 0)
        for (float& w : distribution) w /= sum;
}

// Weights 1, 1, 2 become 0.25, 0.25, 0.5; a draw of 0.3 passes the first and gives index 1.
int RandomFromFrequencyDistribution::ValueFor(float r) const {
    float running = 0;
    for (size_t i = 0; i < distribution.size(); ++i) {
        running += distribution[i];
        if (r < running) return int(i);
    }
    return 0;
}

int RandomFromFrequencyDistribution::value() const {
    return ValueFor(kv::Random::value());
}

}  // namespace MathfUtilities
}  // namespace Stuff
