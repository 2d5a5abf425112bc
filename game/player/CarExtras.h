// The small moving extras of a car.
//
// NitroShacking flickers the nitro flame: a random tilt of up to a degree about x and a scale
// that pulses 10 % at 60 rad/s around the one it started with.
// AttachWind keeps the car's wind stream 20 units ahead of the car at a fixed height, blowing
// back at it.
// Tooth swings the tooth ornament on its spring: the spring's end wobbles in a fixed pattern of
// sines of the clock, looks back at the base, and the spring looks at its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class NitroShacking : public kv::Component {
    KV_COMPONENT(NitroShacking)
  public:
    kv::Vec3 scale{1, 1, 1};
    void Start() override;
    void Update() override;
};

class AttachWind : public kv::Component {
    KV_COMPONENT(AttachWind)
  public:
    kv::Handle<kv::SceneObject> wind;
    kv::Vec3 _windLocalPosition{0, 0, 0};
    void Awake() override;
    void Update() override;
};

class Tooth : public kv::Component {
    KV_COMPONENT(Tooth)
  public:
    kv::Handle<kv::SceneObject> SpringEnd;
    kv::Handle<kv::SceneObject> Base;
    kv::Handle<kv::SceneObject> Spring;
    kv::Vec3 StartPosition{0, 0, 0};
    void Awake() override;
    void Update() override;
    // SpringEnd's local position at clock time t.
    static kv::Vec3 SpringEndAt(float t);
};

namespace kv {
class Engine;
}
// Fits a car template with its extras: the shield bubble (Parametrs::shield), the flicker of the
// nitro flame, the wind stream ahead of it and the tooth ornament's slot on the roof.
void FitCarExtras(kv::Engine& e, kv::SceneObject* car, float roofHeight);
