// Fuel displays.
//
// GasBar draws the profile's fuel (0..1) with two pieces: `full` shrinks from its own scale to
// 1 % of its width as the tank empties, its tint going from `emptyColor` to `fullColor` and its
// texture cut to the fuel left; `empty` fills the rest.
//
// GasGauge turns a needle (local rotation (90, angle, 0)) from `startPoint` to `endPoint` over
// the 600 s wait for the free refill that starts when the tank runs dry: at `startPoint` right
// when the wait starts, at `endPoint` once the refill is ready (and whenever no wait runs).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class GasBar : public kv::Component {
    KV_COMPONENT(GasBar)
  public:
    kv::Handle<kv::SceneObject> empty;
    kv::Handle<kv::SceneObject> full;
    kv::Color fullColor{0.98f, 0.78f, 0.2f, 1};
    kv::Color emptyColor{0.95f, 0.25f, 0.2f, 1};
    float gas = 0.2f;
    kv::Vec3 fullScale{1, 1, 1};
    kv::Vec3 minScale{0.01f, 1, 1};

    void Start() override;
    void Update() override;
    void Draw();
};

class GasGauge : public kv::Component {
    KV_COMPONENT(GasGauge)
  public:
    static constexpr double WaitSeconds = 600;
    float startPoint = -120;
    float endPoint = 120;

    void Update() override;
    // How far the needle has gone, 0 at startPoint and 1 at endPoint, with `secondsLeft` of the
    // wait to go.
    static float Fraction(double secondsLeft);
    float Angle(double secondsLeft) const;
};
