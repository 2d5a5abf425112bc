/*
 * Keeps the lists of enabled cameras and lights, and converts points between screen, viewport and
 * world space. Screen conversions pass through viewport space, where 0 to 1 spans the camera's
 * pixel rectangle. The z of a screen or viewport point is the distance in front of the camera,
 * which lets a point make the round trip to world space and back.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace kv {
namespace {
// Holds plain pointers it does not own, so a camera must leave the list before it dies. The local
// static is built on first use, whatever the order of static initialisation.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> v;
    return v;
}
}  // namespace

Color Light::ambientLight{0.35f, 0.35f, 0.4f, 1};

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> v;
    return v;
}
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return Lights();
}
void Light::OnEnable() {
    // The search keeps a light listed once even if it is enabled twice.
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}
void Light::OnDisable() {
    Lights().erase(std::remove(Lights().begin(), Lights().end(), this), Lights().end());
}
Light::~Light() {
    // Removes the pointer before the object goes away. This does nothing when the light is already
    // off the list.
    OnDisable();
}

Camera::Camera() = default;
// Fields are copied by hand, so a new one must be added here or copies get its default. Copying
// does not list the new camera; its own OnEnable does.
Camera::Camera(const Camera& o)
    : Component(o),
      fieldOfView(o.fieldOfView),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      rect(o.rect),
      depth(o.depth),
      cullingMask(o.cullingMask) {}
Camera::~Camera() {
    OnDisable();
}

void Camera::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The earliest enabled camera with the tag wins, else the earliest enabled one; null when none is
// enabled.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera")) return c;
    return Enabled().empty() ? nullptr : Enabled().front();
}

// Callers share the returned list, and a later call may reorder or refill it.
const std::vector<Camera*>& Camera::allCameras() {
    // Kept between frames and put in order in place: a frame whose cameras did not change
    // neither allocates nor moves anything (std::stable_sort would take a buffer every time).
    static std::vector<Camera*> sorted;
    const auto& enabled = Enabled();
    if (sorted.size() != enabled.size() || !std::equal(sorted.begin(), sorted.end(), enabled.begin()))
        sorted.assign(enabled.begin(), enabled.end());
    // Insertion sort by depth, stable: equal depths keep the order they were enabled in.
    for (size_t i = 1; i < sorted.size(); ++i) {
        Camera* c = sorted[i];
        size_t j = i;
        // The strict comparison keeps ties in place. Depths A=1, B=0, C=1 give B, A, C: B moves
        // past A, while C stops at A because 1 < 1 is false.
        for (; j > 0 && c->depth < sorted[j - 1]->depth; --j) sorted[j] = sorted[j - 1];
        sorted[j] = c;
    }
    return sorted;
}

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    Rect r = rect;
    // Clamps the edges rather than the size, so only the on-screen part counts: x -0.25 with width
    // 0.5 covers 0 to 0.25, or 200 pixels of an 800 pixel screen.
    float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
    float x1 = std::clamp(r.x + r.width, 0.f, 1.f), y1 = std::clamp(r.y + r.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}
int Camera::pixelWidth() const {
    return int(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return int(std::lround(pixelRect().height));
}
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since the projection divides by their difference.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    float a = aspect();
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n,
                          f);
    float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    return glm::perspective(glm::radians(fov), a, n, f);
}

Mat4 Camera::cameraToWorldMatrix() const {
    // Scale plays no part in what a camera sees; the z flip turns the game's axes into GL's view space.
    const Transform& t = transform();
    Mat4 m = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes last in the product so that it acts first on a view-space point: (0, 0, -d)
    // becomes d units along the camera's own +z, then is rotated and moved.
    return m * glm::scale(Mat4(1), Vec3(1, 1, -1));
}

Mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}
Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // In perspective w nears zero for points level with the camera, and this avoids dividing by
    // it. Behind the camera w is negative, which mirrors x and y, so check that the returned z is
    // positive first.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    // Undoes WorldToViewportPoint without inverting the projection matrix. Here d is measured
    // along the view axis, not along the slanted ray.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1, d = v.z;
    float a = aspect();
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * a, ny * orthographicSize, -d};
    } else {
        // Half the visible height at distance 1. With a field of view of 90, aspect 2 and d 10,
        // viewport (1, 0.5) gives t = 1 and view point (20, 0, -10).
        float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.f)) * 0.5f);
        view = {nx * t * a * d, ny * t * d, -d};
    }
    return Vec3(cameraToWorldMatrix() * Vec4(view, 1));
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    Ray r;
    if (orthographic) {
        r.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
        r.direction = glm::normalize(transform().forward());
    } else {
        r.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
        // Perspective rays fan out, so the direction comes from two points at the same viewport
        // position, one unit apart in depth.
        r.direction = glm::normalize(ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1}) - r.origin);
    }
    return r;
}
Ray Camera::ScreenPointToRay(const Vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace kv
