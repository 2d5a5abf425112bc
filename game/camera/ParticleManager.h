// The level's effect spawner. So far only the car-hit sparks exist; the particles-and-effects
// work completes the class.
//
// CarHitSparkle places a copy of `sparkPrefab` at a contact point, facing along the contact
// normal, attached to the player's car, and puts it away after a second. Without a template it
// does nothing. The copies are made when the level starts, kept and played again (the oldest
// reused when all are out), so hits in play allocate nothing.
#pragma once

#include <vector>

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

    void Start() override;
    void Update() override;

  private:
    static constexpr size_t kSparks = 24;
    struct Spark {
        kv::Handle<kv::SceneObject> object;
        float until = 0;  // put away at this time
    };
    std::vector<Spark> sparks_;
};
