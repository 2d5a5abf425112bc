/*
 * Plays an explosion from a countdown: scales and colours are computed from the share of the time
 * that has passed. Explode restarts the countdown and takes the first step at once, Update takes
 * the later ones, and the last step gives the object back to ExplotionManager.
 */
#include "game/mobs/ExplosionController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/mobs/ExplotionManager.h"

// Copies the settings only; a copy starts idle and fetches its own materials in Awake.
ExplosionController::ExplosionController(const ExplosionController& o)
    : kv::Component(o),
      ExplosionTime(o.ExplosionTime),
      ExplosionScale(o.ExplosionScale),
      MaxChanelFactor(o.MaxChanelFactor),
      Debug_Explode(o.Debug_Explode),
      ShockWave(o.ShockWave) {}

void ExplosionController::Awake() {
    // Own material instances, taken once: playing an explosion allocates nothing.
    if (kv::Renderer* r = GetComponent<kv::Renderer>()) _material = r->material();
    if (kv::SceneObject* ring = ShockWave.get())
        if (kv::Renderer* r = ring->GetComponent<kv::Renderer>()) __material = r->material();
    // Their animated properties exist from the start, so setting them later adds nothing.
    if (_material) {
        _material->SetVector("_ChannelFactor", kv::Vec4(0.1f, 0.1f, 0, 0));
        _material->SetColor("_TintColor", kv::Color(1, 1, 1, 1));
    }
    // Alpha 0 keeps the ring's tint fully faded until the first Step.
    if (__material) __material->SetColor("_TintColor", kv::Color(1, 0.2f, 0, 0));
}

void ExplosionController::Explode() {
    timer_ = std::max(ExplosionTime, 1e-3f);
    playing_ = true;
    Step();
}

void ExplosionController::Step() {
    // Remembers the frame, so an Update that follows Explode in the same frame does not take the
    // time off twice.
    lastStep_ = kv::Time::frameCount();
    const float length = std::max(ExplosionTime, 1e-3f);
    timer_ -= kv::Time::deltaTime();
    const float left = std::max(timer_, 0.f);
    // Runs from 0 to 1. With a length of 2 s and 0.5 s left it is 0.75, so an ExplosionScale of 2
    // gives a scale of 0.25 + 1.75 × 0.75 = 1.56.
    const float ratio = 1 - left / length;
    const float c = kv::Lerp(0.1f, MaxChanelFactor, ratio);
    const float s = kv::Lerp(0.25f, ExplosionScale, ratio);
    transform().setLocalScale(kv::Vec3(s));
    if (kv::SceneObject* ring = ShockWave.get()) ring->transform().setLocalScale(kv::Vec3(s, 0.04f, s));
    if (__material) __material->SetColor("_TintColor", kv::Color(1, 0.2f, 0, left / 20));
    if (_material) {
        _material->SetVector("_ChannelFactor", kv::Vec4(c, c, 0, 0));
        // The stock shaders read no channel factor: the tint carries the flare, hot at first and
        // burning out to a dull red as it grows.
        const float heat = 1 - ratio;
        // Red reaches its cap of 1 once c is 2.75; alpha equals the remaining share, so the
        // fireball has faded out by the last step.
        _material->SetColor("_TintColor", kv::Color(std::min(1.f, 0.45f + 0.2f * c),
                                                    std::min(1.f, 0.15f + 0.25f * c * heat), 0.05f, heat));
    }
    if (timer_ > 0) return;
    playing_ = false;
    if (ExplotionManager* em = ExplotionManager::instance())
        em->ReturnElement(this);
    else
        gameObject().SetActive(false);
}

void ExplosionController::Update() {
    if (Debug_Explode) {
        Debug_Explode = false;
        Explode();
        return;
    }
    if (playing_ && lastStep_ != kv::Time::frameCount()) Step();
}
