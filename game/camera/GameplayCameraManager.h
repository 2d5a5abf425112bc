// The in-level camera: trails the player's car from behind at the offset of the current view
// (x = height of the point looked at, y = camera height, z = distance behind the car), eases
// every quantity toward its target, breathes slowly, banks toward the car's side, shakes on hits
// and widens the field of view for turbo. Woken for each level (it sweeps in from the left).
// If nothing woke it by its first frame (no persistent rig in the scene), it wakes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/camera/IWakeUp.h"

namespace kv {
class Camera;
}

class GameplayCameraManager : public kv::Component, public IWakeUp {
    KV_COMPONENT(GameplayCameraManager)
  public:
    static GameplayCameraManager* instance();

    kv::Handle<kv::Camera> PlayerCamera;
    kv::Vec3 currentOffset{0};
    kv::Vec3 currentActiveOffset{0};
    kv::Vec3 planeOffset{0}, chopperOffset{0}, startOffset{0}, normalOffset{0}, pursuitStartOffset{0},
        pursuitOffset{0};
    float damping = 1;
    float cameraCentering = 1.5f;
    float fov = 50;
    float turboFovChange = 10;
    float _smoothZOffset = 0;
    float _initialFov = 0;
    kv::Vec2 _shake{0};
    bool pause = false;

    void WakeUp() override;
    void Sleep() override;
    void SetStartCamera();
    void SetNormalCamera() { currentActiveOffset = normalOffset; }
    void setDroppingCamera() { currentActiveOffset = normalOffset + kv::Vec3(0, 0.2f, 0); }
    void SetPursuitStartCamera() { currentActiveOffset = pursuitStartOffset; }
    void SetPursuitCamera() { currentActiveOffset = pursuitOffset; }
    void SetChopperCamera() { currentActiveOffset = chopperOffset; }
    void setPlaneCamera() { currentActiveOffset = planeOffset; }
    void setCustomCamera(const kv::Vec3& cameraValue) { currentActiveOffset = cameraValue; }
    void Shake(float strength, int times, float dying);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    kv::Routine ShakeRoutine(float strength, int times, float dying);
    // Follows the car at `carPos` for one frame step.
    void Follow(const kv::Vec3& carPos, float t, float dt);
    bool woken_ = false;
};
