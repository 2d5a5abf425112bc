/*
 * Decides each time it is called whether to tap the shield and then the phantom button, from the
 * live positions of chests and traffic. It remembers nothing between calls: what stops repeated
 * taps is the game's own state, such as a shield already up or a phantom already on.
 */
#include "app/AutopilotPowerups.h"

#include <cmath>

#include "app/AutopilotInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/Mob.h"
#include "game/mobs/MobManager.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldInLevel.h"
#include "game/player/SpecialItemInGameplay.h"
#include "game/profile/GameSettings.h"

namespace {
constexpr float kChestWarning = 70.f;  // a damage chest this far ahead in the lane calls for the shield
constexpr float kCrowdAhead = 150.f;   // traffic counted this far ahead
constexpr int kCrowd = 4;              // this many vehicles ahead make it heavy traffic

bool IsDamage(ChestType t) {
    return t == ChestType::damage || t == ChestType::damage_air || t == ChestType::damage_crane ||
           t == ChestType::explosive;
}

// The HUD has one button of each type.
SpecialItemInGameplay* ButtonOf(SpecialItemInGameplayType type) {
    return SpecialItemInGameplay::FirstActive([type](SpecialItemInGameplay* b) { return b->type == type; });
}
}  // namespace

void UsePowerupsWhenTheyHelp(kv::Engine& engine) {
    PlayerManager* pm = PlayerManager::instance();
    // Nothing is used while time runs at half speed or slower, which includes a full stop.
    if (!pm || pm->killed() || !pm->IsAlive() || kv::Time::timeScale() <= 0.5f) return;
    CarMovement* car = pm->carMovement();
    if (!car) return;
    const kv::Vec3 at = car->transform().position();

    if (GameSettings::shield() > 0 && !ShieldInLevel::PlayerShielded()) {
        bool threat = false;
        // An active helicopter is a threat at whatever distance, and the chest loop below then
        // stops at once.
        if (ChopperBehavior* chopper = ChopperBehavior::instance())
            threat = chopper->gameObject().activeInHierarchy();
        for (ChestBehaviour* c : engine.FindObjectsOfType<ChestBehaviour>()) {
            if (threat) break;
            if (!IsDamage(c->chestType)) continue;
            const kv::Vec3 p = c->transform().position();
            // With the car at x 1, z 100, a chest at x 2, z 160 is 60 ahead and 1 to the side, so
            // it counts; at z 170 it is exactly 70 ahead and does not.
            threat = p.z > at.z && p.z - at.z < kChestWarning && std::fabs(p.x - at.x) < 1.6f;
        }
        if (threat)
            if (SpecialItemInGameplay* b = ButtonOf(SpecialItemInGameplayType::SHIELD))
                AutopilotTap(engine, b);
    }

    SpecialItemInGameplay* phantom = ButtonOf(SpecialItemInGameplayType::PHANTOM);
    kv::SceneObject* face = phantom ? phantom->enabled.get() : nullptr;
    // The button's face object has to be showing, and a phantom already running is left alone.
    if (!face || !face->activeInHierarchy() || phantom->phantomOn) return;
    MobManager* mm = MobManager::instance();
    if (!mm) return;
    int ahead = 0;
    for (ActiveMob* m : mm->_mobs) {
        kv::SceneObject* o = m ? m->moverObject() : nullptr;
        if (!o || !o->activeInHierarchy()) continue;
        const float dz = m->position().z - at.z;
        // Vehicles in all lanes count, but not those level with the car or behind it.
        if (dz > 0 && dz < kCrowdAhead) ++ahead;
    }
    // Vehicles at 10, 40, 90 and 149 ahead make four and trigger the tap; move the last to 150 and
    // only three count.
    if (ahead >= kCrowd) AutopilotTap(engine, phantom);
}
