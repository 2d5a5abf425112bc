// The camera's effects: tints a full-screen overlay by the car's damage and turbo, and switches
// the wind particle stream between calm and storm.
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

  private:
    bool woken_ = false;
};
