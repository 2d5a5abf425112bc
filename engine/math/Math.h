// Vectors, quaternions and matrices of the runtime: GLM under the names the game uses.
// Angles given to the runtime are in degrees (as scene files and game code write them);
// the helpers here convert at the boundary.
#pragma once

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace kv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Rotation from Euler angles in degrees, applied z, then x, then y (the game's convention).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Shortest signed angle from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float AngleBetween(const Quat& a, const Quat& b);  // degrees
float AngleBetween(const Vec3& a, const Vec3& b);  // degrees
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace kv

namespace kv {
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};
}  // namespace kv
