/*
 * Moves a boss toward a point beside the car, and ends its life in a fixed order: the boss flag is
 * cleared, the report is queued on the manager, then the object is destroyed.
 */
#include "game/mobs/BossLifetime.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/mobs/MobManager.h"
#include "game/modes/GamemodeManager.h"
#include "game/player/PlayerManager.h"

namespace BossLifetime {

void Follow(kv::Component& boss, const kv::Vec3& offset, float rate) {
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!car) return;
    kv::Transform& t = boss.transform();
    kv::Vec3 target = car->transform().position() + offset;
    // At rate 2 a 0.1 s frame covers a fifth of the gap; a 0.6 s frame would give 1.2, so the
    // clamp stops it from overshooting.
    float k = std::clamp(rate * kv::Time::deltaTime(), 0.f, 1.f);
    t.setPosition(t.position() + (target - t.position()) * k);
}

void EndLife(kv::Component& boss) {
    // The scenario waiting out this fight goes on.
    if (GamemodeManager* gm = GamemodeManager::instance()) gm->bossActive = false;
    if (MobManager* mm = MobManager::instance()) {
        kv::Handle<MobManager> h(mm);
        // Queued on the manager because the boss is destroyed below; the handle is checked again
        // when the delay ends.
        mm->Invoke("TheBossHasJustDied", 1.666f, [h] {
            if (MobManager* m = h.get()) m->TheBossHasJustDied();
        });
    }
    boss.engine().Destroy(&boss.gameObject());
}

}  // namespace BossLifetime
