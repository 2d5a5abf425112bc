// One pooled explosion: over `ExplosionTime` seconds the fireball grows from a quarter to
// `ExplosionScale` and brightens, its flat shock-wave ring widens and fades, and then it hands
// itself back to the level's pool. Exploding again while playing starts over.
//
// The fireball's material gets "_ChannelFactor" (c, c, 0, 0) and, for the stock shaders, the same
// brightening as its "_TintColor"; the ring's material gets "_TintColor" (1, 0.2, 0, timer / 20).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace kv {
class Material;
}

class ExplosionController : public kv::Component {
    KV_COMPONENT(ExplosionController)
  public:
    ExplosionController() = default;
    ExplosionController(const ExplosionController& o);

    float ExplosionTime = 2;
    float ExplosionScale = 2;
    float MaxChanelFactor = 3;
    bool Debug_Explode = false;
    kv::Handle<kv::SceneObject> ShockWave;
    kv::Material* _material = nullptr;
    kv::Material* __material = nullptr;

    void Explode();
    bool playing() const { return playing_; }
    float timer() const { return timer_; }

    void Awake() override;
    void Update() override;

  private:
    // One frame of the explosion; hands it back when its time is up.
    void Step();
    bool playing_ = false;
    float timer_ = 0;
    long long lastStep_ = -1;
};
