/*
 * Computes a local position and scale from the camera's half view and the screen's shape, and
 * writes them on enable and again each LateUpdate, so values set on the transform by hand do not
 * last. Only the local z is kept.
 */
#include "game/ui/ScreenAnchor.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

float ScreenAnchor::UiScale(float halfWidth) {
    // At 16:9 with half height 5 the half width is 8.89, and 8.89 / 7.5 is capped at 1. At 9:16 it
    // is 2.81, and 0.375 is raised to 0.55.
    return std::clamp(halfWidth / FullScaleHalfWidth, MinScale, 1.f);
}

void ScreenAnchor::Apply() {
    kv::Camera* cam = view.get();
    // Without an orthographic camera the half height falls back to 5, and below an unknown screen
    // size falls back to 16:9, so the division never meets a zero.
    float halfH = cam && cam->orthographic ? cam->orthographicSize : 5.f;
    int w = kv::Screen::width(), h = kv::Screen::height();
    float aspect = (w > 0 && h > 0) ? float(w) / float(h) : 16.f / 9.f;
    float halfW = halfH * aspect;
    float s = UiScale(halfW);
    // Keeps the element within 96% of the view's width, and may go below MinScale: half width
    // 2.8125 and fitWidth 10 give 5.625 * 0.96 / 10 = 0.54.
    if (fitWidth > 0) s = std::min(s, 2 * halfW * 0.96f / fitWidth);
    kv::Transform& t = transform();
    kv::Vec3 p = t.localPosition();
    const bool portrait = portraitPlacement && aspect < 1;
    const kv::Vec2 a = portrait ? portraitAnchor : anchor, o = portrait ? portraitOffset : offset;
    // The anchor part is not scaled but the offset is, so an element keeps to its edge and its
    // distance from it shrinks along with its size.
    t.setLocalPosition({a.x * halfW + o.x * s, a.y * halfH + o.y * s, p.z});
    float k = baseScale * s;
    t.setLocalScale({k, k, 1});
}
