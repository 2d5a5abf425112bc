/*
 * TurnOn spends a shield, loads the timer and activates the object; Update then grows the bubble
 * and counts down until it deactivates itself. PlayerShielded asks for both shieldOn and an active
 * object. The use counters kept here run on across levels until Reset.
 */
#include "game/player/ShieldInLevel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/player/PowerupUse.h"
#include "game/profile/GameSettings.h"

int& PowerupUse::phantom() {
    static int n = 0;
    return n;
}
int& PowerupUse::shield() {
    static int n = 0;
    return n;
}
void PowerupUse::Reset() {
    phantom() = shield() = 0;
}

void ShieldInLevel::Awake() {
    scale = kv::Vec3(FullSize);
    // Awake runs late when the bubble's object first becomes active through TurnOn: keep it on.
    if (!shieldOn) gameObject().SetActive(false);
}

bool ShieldInLevel::TurnOn() {
    if (GameSettings::shield() <= 0) return false;
    if (shieldOn && gameObject().activeInHierarchy()) return false;
    GameSettings::shield(GameSettings::shield() - 1);
    ++PowerupUse::shield();
    // Must be set before SetActive(true): Awake can run inside that call and hides a bubble whose
    // flag is off.
    shieldOn = true;
    auto& abilities = GameSettings::abilities();
    // Without the ability's entry the time is 0, and the bubble goes out on the first Update with
    // a positive delta.
    time = abilities.size() > size_t(GameSettings::ShieldDurationAbility)
               ? float(abilities[size_t(GameSettings::ShieldDurationAbility)].currentVal())
               : 0.f;
    transform().setLocalScale(kv::Vec3(0));
    gameObject().SetActive(true);
    return true;
}

void ShieldInLevel::Update() {
    const float dt = kv::Time::deltaTime();
    const kv::Vec3 s = transform().localScale();
    // Closes a share of the remaining gap: at dt 0.1 the scale goes from 0 to 1, then 1.8, towards
    // 5. The clamp keeps a frame longer than half a second from overshooting.
    transform().setLocalScale(s + (scale - s) * std::clamp(2 * dt, 0.f, 1.f));
    time -= dt;
    if (time < 0) {
        shieldOn = false;
        gameObject().SetActive(false);
    }
}

bool ShieldInLevel::PlayerShielded() {
    PlayerManager* pm = PlayerManager::instance();
    Parametrs* p = pm ? pm->parametrs() : nullptr;
    ShieldInLevel* s = p ? p->shield.get() : nullptr;
    return s && s->shieldOn && s->gameObject().activeInHierarchy();
}
