// The level's explosion pool: 25 copies of one explosion template, made before the first frame.
// A request plays a free one at the given point; with all 25 playing, nothing is shown. Each
// explosion hands itself back when it has played.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/mobs/ExplosionController.h"
#include "game/util/Container.h"
#include "game/util/SingletonBehaviour.h"

class ExplotionManager : public SingletonBehaviour<ExplotionManager> {
    KV_COMPONENT(ExplotionManager)
  public:
    static constexpr int PoolSize = 25;

    ExplotionManager() = default;
    ExplotionManager(const ExplotionManager& o)
        : SingletonBehaviour<ExplotionManager>(o), explosion1(o.explosion1) {}

    kv::Handle<ExplosionController> explosion1;
    Container<ExplosionController> explosionContainer;

    static ExplotionManager* instance() { return SingletonBehaviour<ExplotionManager>::instance(); }
    void MissileExplotionInitiation(const kv::Vec3& missilePosition);
    void MissileExplotionInitiation(float x, float y, float z) {
        MissileExplotionInitiation(kv::Vec3(x, y, z));
    }
    void ReturnElement(ExplosionController* parm);
    // Explosions playing now.
    int playing() const { return int(explosionContainer.ElementsInUse.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool filled_ = false;
};
