// The one formula of the world bend. The curving shaders move every vertex of a curved material
// in world space by
//     _QOffset.xyz * a * a,   a = (vertex world z - camera world z) * 0.15 / _Dist
// (the GLSL lives in engine/render/GlRenderer.cpp and must stay the same expression); objects
// drawn without those shaders are moved on the processor by Displacement, so a chest hanging over
// the road sits where the bent road is drawn.
#pragma once

#include <algorithm>

#include "engine/math/Math.h"

namespace WorldBend {

constexpr float Scale = 0.15f;
constexpr float MinDist = 1e-4f;  // the shaders clamp _Dist the same way

inline float Factor(float dz, float dist) {
    return dz * Scale / std::max(dist, MinDist);
}

inline kv::Vec3 Displacement(const kv::Vec4& offset, float dz, float dist) {
    const float a = Factor(dz, dist);
    return kv::Vec3(offset.x, offset.y, offset.z) * (a * a);
}

// The values the shaders read, as the world-bending manager last wrote them.
kv::Vec4 CurrentOffset();
float CurrentDist();

}  // namespace WorldBend
