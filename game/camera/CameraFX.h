// The camera's effects: tints a full-screen overlay by the car's damage and turbo (through a
// vignette, so only the rim of the view is tinted), and switches the wind particle stream
// between calm and storm; in calm wind the stream thickens into speed lines at high speed and
// on nitro.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/camera/IWakeUp.h"
#include "game/util/SingletonBehaviour.h"

class CameraFX : public SingletonBehaviour<CameraFX>, public IWakeUp {
    KV_COMPONENT(CameraFX)
  public:
    kv::Handle<kv::SceneObject> damageScreen;  // its material's "_TintColor" is set
    kv::Handle<kv::SceneObject> wind;          // carries a particle emitter
    bool sunset = true;
    float _lerpTurbo = 0;

    void WakeUp() override;
    void Sleep() override;
    void superWindOn();
    void superWindOff();

    // The overlay tint for a damage and turbo state.
    static kv::Color TintFor(float damage, float lerpTurbo, bool sunset);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Wind streaks per second in calm wind at a speed (units per second), with or without nitro.
    static float SpeedLinesRate(float speed, bool turbo);

  private:
    bool woken_ = false;
    bool superWind_ = false;
};
