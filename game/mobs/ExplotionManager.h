// The level's explosion pool. Only the call the spawner makes exists so far, and it shows
// nothing yet; the explosions work completes it (a pool of 25 fireballs with shock rings).
#pragma once

#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

class ExplotionManager : public SingletonBehaviour<ExplotionManager> {
    KV_COMPONENT(ExplotionManager)
  public:
    static ExplotionManager* instance() { return SingletonBehaviour<ExplotionManager>::instance(); }
    void MissileExplotionInitiation(const kv::Vec3& position);
    void MissileExplotionInitiation(float x, float y, float z) {
        MissileExplotionInitiation(kv::Vec3(x, y, z));
    }
};
