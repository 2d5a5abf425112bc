#include "game/camera/ParticleManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/player/PlayerManager.h"

void ParticleManager::CarHitSparkle(const kv::Vec3& point, const kv::Vec3& normal) {
    kv::SceneObject* tpl = sparkPrefab.get();
    if (!tpl) return;
    kv::Vec3 n = normal;
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    kv::Quat rot = len > 1e-5f
                       ? kv::LookRotation(n / len, std::fabs(n.y / len) > 0.99f ? kv::kForward : kv::kUp)
                       : kv::Quat(1, 0, 0, 0);
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    kv::SceneObject* spark = engine().Instantiate(tpl, point, rot, car ? &car->transform() : nullptr);
    if (spark) engine().Destroy(spark, SparkLifeTime);
}
