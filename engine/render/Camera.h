// Cameras: projection, clearing, viewport, which layers they see, and the conversions between
// world, viewport (0..1, origin bottom-left) and screen (pixels, y up) coordinates.
//
// The camera looks along its transform's +z. Cameras draw in increasing `depth`. Camera::main()
// is the first enabled camera tagged "MainCamera", or, when none is tagged, the first enabled one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace kv {

struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
    KV_COMPONENT(Camera)
  public:
    Camera();
    Camera(const Camera& o);
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect;  // normalised viewport
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;

    static Camera* main();
    static const std::vector<Camera*>& allCameras();  // enabled ones, in depth order
    static int allCamerasCount() { return int(allCameras().size()); }

    // Size of this camera's viewport in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;  // right-handed view space, looking down -z
    Mat4 cameraToWorldMatrix() const;

    // Screen points are in pixels, origin at the bottom-left; z is the distance from the camera.
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ScreenPointToRay(const Vec2& screenPoint) const { return ScreenPointToRay(Vec3(screenPoint, 0)); }
    Ray ViewportPointToRay(const Vec3& viewportPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec2& screen) const { return ScreenToViewportPoint(Vec3(screen, 0)); }
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    void OnEnable() override;
    void OnDisable() override;
};

enum class LightType { Directional, Point };

// The renderer uses the first enabled directional light (or a default sun from above and
// behind) and ambient light for lit shaders.
class Light : public Component {
    KV_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;

    static Color ambientLight;  // scene ambient colour
    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& allLights();
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
    Light() = default;
    Light(const Light&) = default;
};

}  // namespace kv
