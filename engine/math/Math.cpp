/*
 * Stateless math over GLM vectors and quaternions; the one value carried between calls is the
 * velocity SmoothDamp updates in its caller's variable. The Euler functions work as a pair, so the
 * multiplication order in QuatFromEuler and the matrix elements read in EulerFromQuat have to
 * change together. RotateTowards sizes its step with AngleBetween, and the linear interpolations
 * share Clamp01.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace kv {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat QuatFromEuler(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added in float;
    // this folds it to 0.
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Inverse of qy * qx * qz (YXZ order).
    Quat q = glm::normalize(qIn);
    Mat4 m = glm::mat4_cast(q);
    // GLM indexes as [column][row], and in this rotation order m[2][1] is minus the sine of x. The
    // clamp keeps rounding from leaving the domain of asin, which would give NaN.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of x = 90 or -90, y and z turn about nearly the same axis, so z
        // is fixed at 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes and can't be normalized. For forward
    // (0, 1, 0) and the default up, r becomes (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    // From 350 to 10 the remainder is -340, which becomes 20; exactly -180 becomes 180.
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle, so the result is doubled below.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.f;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
    return glm::degrees(std::acos(c));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees left and maxDegrees 30, the fraction is 1/3.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float l = glm::length(v);
    if (l > maxLength && l > 0) return v / l * maxLength;
    return v;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x, the decay of a critically damped spring, without calling the exponential.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the real target from either side; the value then lands
    // on it and the velocity becomes 0.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

}  // namespace kv
