// The level's effect spawner. So far only the car-hit sparks exist; the particles-and-effects
// work completes the class.
//
// CarHitSparkle places a copy of `sparkPrefab` at a contact point, facing along the contact
// normal, attached to the player's car, and removes it after a second. Without a template it
// does nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

class ParticleManager : public SingletonBehaviour<ParticleManager> {
    KV_COMPONENT(ParticleManager)
  public:
    static constexpr float SparkLifeTime = 1;

    kv::Handle<kv::SceneObject> sparkPrefab;

    static ParticleManager* instance() { return SingletonBehaviour<ParticleManager>::instance(); }
    void CarHitSparkle(const kv::Vec3& point, const kv::Vec3& normal);
};
