// The HUD's animation: icons that pop when their count changes and ease back, the health ring
// (fill and colour from the car's damage), the health icon's blink on heavy damage, the speed
// text and the speed bar. The bars are materials whose main texture is scrolled by offset: the
// fill is the half of the texture left of its middle.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

class VelocityText;

class HudManager : public SingletonBehaviour<HudManager> {
    KV_COMPONENT(HudManager)
  public:
    kv::Handle<VelocityText> speed;
    kv::Handle<kv::SceneObject> coinIcon, nitroIcon, healthIcon, speedBar, hpCircleBar, hud;
    kv::Vec3 IconScale{1, 1, 1};
    bool sunset = false;
    int coinPrv = 0, nitroPrv = 0, healthPrv = 0;

    static constexpr float PopScale = 2.5f;

    // The texture offsets and ring colour the HUD shows for a damage and a driving speed.
    static float HealthRingOffset(float damage) { return (1 - damage) * 0.5f / -2.85f + 0.5f; }
    static kv::Color HealthRingColor(float damage);
    static float SpeedBarOffset(float drivingSpeed) { return drivingSpeed * 0.5f * -0.005f + 0.5f; }
    // The texture scale of the ring: an undamaged car shows the whole ring (a little under the
    // exact 0.5 / 2.85, so the ring's seam never samples the empty half).
    static constexpr float HealthRingScale = 0.17f;

    void HudSetActive(bool on);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Ease(kv::SceneObject* icon, float dt);
};
